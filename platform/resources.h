// Resources compiled into the program, looked up by name: "100" is the start-up dialog's title
// picture (a 160 x 120 24-bit BMP image), "WIB_ICON" the window icon (a PNG image). The bytes are made
// from source by tools/ at build time and live as long as the program.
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
