// SPDX-License-Identifier: MIT
// Text mended to UTF-8 with GLib, as GTK wants it. Depends on: GLib 2.52 or later
// (g_utf8_make_valid). Limits: the mended copy is made whole before it is cut, so a long text costs
// its length three times over for a moment.
#include "platform/text.h"

#include <glib.h>

#include <cstring>

namespace platform {

void makeValidUtf8(const char* text, char* out, std::size_t size) {
    gchar* valid = g_utf8_make_valid(text, -1);
    std::size_t length = std::strlen(valid);
    if (length >= size) {
        length = size - 1;
        // Back to the first byte of the character the cut falls in.
        while (length > 0 && (static_cast<unsigned char>(valid[length]) & 0xc0) == 0x80) --length;
    }
    std::memcpy(out, valid, length);
    out[length] = '\0';
    g_free(valid);
}

} // namespace platform
