// SPDX-License-Identifier: MIT
// The game's pictures from the build's data, for the benchmarks that draw the game's own frames.
#pragma once

#include "srcs/KGraphic.h"

#include <cstdio>
#include <string>

// Loads data/<name> into a new surface; false, saying so, when the build has not made the data yet.
inline bool loadDataPicture(KGraphic*& surface, const char* name) {
    surface = new KGraphic;
    const std::string path = std::string(VUMO_DATA_DIR) + "/" + name;
    if (surface->loadPicture(path.c_str(), true, true) && surface->fimageWidth > 0) return true;
    std::fprintf(stderr, "%s is missing: build the game's data first\n", path.c_str());
    return false;
}
