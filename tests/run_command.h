// SPDX-License-Identifier: MIT
// A shell command run to its end, for the suites that drive the project's scripts and Debian's tools.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct Ran {
    int status;         // the exit status, or -1 when the command could not run or was killed
    std::string output; // standard output and standard error
};

inline Ran run(const std::string& command) {
    Ran ran{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return ran;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) ran.output += buffer;
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}
