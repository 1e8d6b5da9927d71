// SPDX-License-Identifier: MIT
// The description of the settings window and of the list of keys: plain data, which the engine hands
// on to the game as it is.
#pragma once

#include <cstddef>

namespace platform {

// What the settings window shows, and hands back whole at each change.
struct SettingsValues {
    int pace; // 0 relaxed, 1 classic, 2 fast
    bool todaysGame;
    bool music;
    int musicVolume; // 0 to 100
    bool effects;
    int effectsVolume; // 0 to 100
    bool landing;
    bool fullScreen;
};

// Called at once with every change the player makes, the window still open.
using SettingsChanged = void (*)(const SettingsValues& values);

// One key of the list: its accelerator in GTK's syntax ("<Control>q", "F1") and what it does.
struct KeyEntry {
    const char* accelerator;
    const char* title;
};
struct KeyGroup {
    const char* title;
    const KeyEntry* keys;
    std::size_t count;
};
struct KeyList {
    const KeyGroup* groups;
    std::size_t count;
};

} // namespace platform
