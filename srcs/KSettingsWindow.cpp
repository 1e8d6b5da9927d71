// SPDX-License-Identifier: MIT
#include "srcs/KSettingsWindow.h"

#include "platform/settings_window.h"

// Forwards both windows to the platform and returns its answer unchanged; run blocks until the
// window closes.
bool KSettingsWindow::run(Values* values, Changed changed, const KeyList& keys) {
    return platform::runSettingsWindow(values, changed, keys);
}

bool KSettingsWindow::showKeys(const KeyList& keys) {
    return platform::showKeyList(keys);
}
