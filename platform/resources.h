// SPDX-License-Identifier: MIT
// The resources of the executable: the start-up dialog's title picture "100" (a 160 x 120 24-bit BMP
// image) and the window icon "WIB_ICON" (a PNG image), looked up by name.
// Depends on: nothing at run time; the bytes are compiled in from a source that tools/ makes at build
// time. Limits: the set is fixed when the program is built; names are compared exactly.
#pragma once

#include <cstddef>

namespace platform {

struct Resource {
    const unsigned char* bytes;
    std::size_t size;
};

// The resource of that name, or {nullptr, 0} when there is none (or `name` is null).
Resource findResource(const char* name);

} // namespace platform
