// SPDX-License-Identifier: MIT
// The settings window and the window listing the keys, modal to the owner window as every dialog is
// (platform/dialog.h).
#pragma once

#include "platform/settings_types.h"

namespace platform {

// Shows `values` for the player to change; each change updates `values` and calls `changed` at once.
// Its Keys button shows `keys`. Returns once the window is closed (or the program is asked to end);
// false when it cannot be shown (no display).
bool runSettingsWindow(SettingsValues* values, SettingsChanged changed, const KeyList& keys);

// Shows the keys in GTK's shortcuts window until it is closed; false when it cannot be shown.
bool showKeyList(const KeyList& keys);

} // namespace platform
