// SPDX-License-Identifier: MIT
// The engine's settings window and list of keys: a thin face over the platform's, so that the game
// never reaches past the engine; the description's types are the platform's own data.
#pragma once

#include "platform/settings_types.h"

class KSettingsWindow {
public:
    using Values = platform::SettingsValues;
    using Changed = platform::SettingsChanged;
    using Key = platform::KeyEntry;
    using KeyGroup = platform::KeyGroup;
    using KeyList = platform::KeyList;

    // Shows `values`; each change the player makes updates them and calls `changed` at once. Returns
    // once the window is closed; false when it cannot be shown.
    static bool run(Values* values, Changed changed, const KeyList& keys);
    // Shows the keys until the window is closed; false when it cannot be shown.
    static bool showKeys(const KeyList& keys);
};
