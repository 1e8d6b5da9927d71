// SPDX-License-Identifier: MIT
// Who plays: the name the account gives the player.
#pragma once

#include <cstddef>

namespace platform {

// The player's real name (the account's full name, up to its first comma), else the login name;
// false, with `name` empty, when the account has neither.
bool playerName(char* name, std::size_t size);

} // namespace platform
