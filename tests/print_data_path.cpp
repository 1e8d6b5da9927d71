// Prints where the program would read url.ini from, for the suite that lays the program out in the
// ways it is installed and copied.
#include "srcs/KMiscTools.h"

#include <cstdio>

int main() {
    KMiscTools::initMiscTools();
    std::puts(KMiscTools::makeFilePath("url.ini"));
    return 0;
}
