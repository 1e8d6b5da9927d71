// SPDX-License-Identifier: MIT
// url.ini: the addresses the game opens, in section "DATA", with CR LF line ends.
#pragma once

#include <string>

namespace data {

std::string settingsText();

} // namespace data
