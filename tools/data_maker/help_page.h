// SPDX-License-Identifier: MIT
// help/help.html: one self-contained page (styles and pictures inline) with the rules, the controls,
// the bonuses and the scoring.
#pragma once

#include <string>

namespace data {

// Empty when a picture for the page could not be made.
std::string helpPage();

} // namespace data
