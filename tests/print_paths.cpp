// SPDX-License-Identifier: MIT
// Prints where the program reads url.ini from, then each place it would save prefs.raw at, best first,
// for the suite that lays the program out in the ways it is installed and copied.
#include "srcs/KMiscTools.h"
#include "srcs/KPlayerFiles.h"

#include <cstdio>

int main() {
    KMiscTools::initMiscTools();
    std::puts(KMiscTools::makeFilePath("url.ini"));
    for (int place = 0; const char* path = KPlayerFiles::savePath("prefs.raw", place); ++place)
        std::puts(path);
    return 0;
}
