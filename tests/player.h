// SPDX-License-Identifier: MIT
// The real program's player, with a home of its own, who may write nothing else. Root writes anywhere, so
// when the suite runs as root the player is "nobody" (uid 65534); otherwise it is the suite's own user, kept
// out of the game's directory by its mode. Either way the home is the player's own and XDG_DATA_HOME is
// unset, so that no run reads or writes the files of whoever runs the tests.
#pragma once

#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

inline bool playsAsNobody() {
    return geteuid() == 0;
}

// Gives the player the paths it must write: its home, the files its output goes to.
inline bool handOverToPlayer(const std::vector<std::string>& paths) {
    if (!playsAsNobody()) return true;
    const uid_t nobody = 65534;
    for (const std::string& path : paths)
        if (chown(path.c_str(), nobody, nobody) != 0) return false;
    return true;
}

// `command` run with `home` as its home, where the player's data and configuration directories then lie.
inline std::vector<std::string> inHome(const std::string& home, const std::vector<std::string>& command) {
    std::vector<std::string> run = {"env", "-u", "XDG_DATA_HOME", "-u", "XDG_CONFIG_HOME", "HOME=" + home};
    run.insert(run.end(), command.begin(), command.end());
    return run;
}

// `command` run as the player, with `home` as its home.
inline std::vector<std::string> asPlayer(const std::string& home, const std::vector<std::string>& command) {
    std::vector<std::string> run = inHome(home, command);
    if (playsAsNobody())
        run.insert(run.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return run;
}
