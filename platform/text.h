// SPDX-License-Identifier: MIT
// Text as the host's widgets and files take it.
#pragma once

#include <cstddef>

namespace platform {

// Copies `text` into `out` of `size` bytes (at least 1) as UTF-8: each byte that begins no
// well-formed character (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a code point past U+10FFFF) becomes U+FFFD; the copy is cut at a whole character.
void makeValidUtf8(const char* text, char* out, std::size_t size);

} // namespace platform
