// SPDX-License-Identifier: MIT
// The scripts a game is played through (tests/play_once.sh and the ones it runs), where the player can
// run them. The source tree may lie in a home only its owner can enter, out of the player's reach, so
// they are copied once into a directory everyone may read, removed when the suite ends. A suite
// defines TEST_SCRIPTS_DIR, the directory they come from.
#pragma once

#include "temp_dir.h"

#include <filesystem>
#include <string>

inline std::string playerScript(const std::string& name) {
    struct Copies {
        TempDir dir;
        Copies() {
            namespace fs = std::filesystem;
            const fs::perms readAndRun = fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec;
            for (const char* script : {"play_once.sh", "run_with_accessibility.sh", "run_with_display.sh",
                                       "stop_process.sh", "dialog_driver.py"}) {
                fs::copy_file(std::string(TEST_SCRIPTS_DIR) + "/" + script, dir.file(script));
                fs::permissions(dir.file(script), readAndRun);
            }
            fs::permissions(dir.path(), readAndRun);
        }
    };
    static const Copies copies;
    return copies.dir.file(name);
}
