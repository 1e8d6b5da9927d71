// SPDX-License-Identifier: MIT
#include "resources.h"

#include "game_pieces.h"
#include "icon.h"
#include "image_files.h"
#include "paint.h"

#include <cstdio>

namespace data {

namespace {

// Paints the start-up dialog's picture and writes it, with the window icon, as the text of a C++
// source file. resourcesSource drives the work: it encodes both pictures, has byteArray turn the
// bytes into array definitions and puts fixed text with a lookup table around them. The names
// given to byteArray have to match those in that table, or the generated source will not compile.
constexpr int dialogWidth = 160, dialogHeight = 120;

std::string byteArray(const char* name, const Bytes& bytes) {
    std::string out = std::string("const unsigned char ") + name + "[] = {";
    // The longest entry, " 255,", needs five characters and the terminator.
    char number[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0) out += "\n   ";
        std::snprintf(number, sizeof number, " %u,", bytes[i]);
        out += number;
    }
    return out + "\n};\n";
}

} // namespace

cairo_surface_t* paintDialogPicture() {
    cairo_surface_t* surface = newSurface(dialogWidth, dialogHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, dialogWidth, dialogHeight);
    setRadialGradient(cr, 80, 40, 5, 80, 60, 110, {{0, {0.20, 0.26, 0.55}}, {1, {0.04, 0.04, 0.14}}});
    cairo_fill(cr);

    // A little heap of cubes with the ball about to land on it.
    const int heap[][3] = {{0, 20, 88}, {1, 48, 88}, {3, 76, 88}, {2, 104, 88}, {4, 132, 88},
                           {2, 34, 62}, {0, 62, 62}, {4, 90, 62}, {1, 118, 62}};
    // Each entry holds a colour and a position. The lower row comes first, so the upper cubes and
    // their shadows fall over it. For the x value 48 the cube starts at 35 and its shadow's shape
    // at 36, before the offset of 3.
    for (const auto& cube : heap) {
        softShadow(
            cr, dialogWidth, dialogHeight,
            [&](cairo_t* c) { roundedRect(c, cube[1] - 12, cube[2], 26, 26, 5); }, 3, 3, 3, 0.5);
        paintCube(cr, cube[0], cube[1] - 13, cube[2] - 1, 28);
    }
    paintBall(cr, 146, 17, 10);

    useFont(cr, Fonts::bold(), 36);
    gradientText(cr, "Vumo!", 72, 46, Align::centre, {1.0, 0.96, 0.60}, {1.0, 0.45, 0.12}, 26,
                 {0.20, 0.05, 0.10}, 3);
    cairo_destroy(cr);
    return surface;
}

std::string resourcesSource() {
    // The temporary Picture lives until the end of the full expression, so the surface is still
    // there while it is encoded and is destroyed straight after.
    const Bytes bitmap = bmpImage(Picture(paintDialogPicture()).get());
    Bytes png;
    if (!pngImage(Picture(paintIcon(windowIconSize)).get(), png)) return {};

    return "// Resources compiled into the program, made by tools/data_maker at build time: the start-up\n"
           "// dialog's title picture and the window icon. Depends on: nothing. Limits: fixed at build "
           "time.\n"
           "#include \"platform/resources.h\"\n\n#include <cstring>\n\nnamespace platform {\n\nnamespace "
           "{\n\n" +
           byteArray("dialogPicture", bitmap) + "\n" + byteArray("windowIcon", png) +
           R"(
struct Entry {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

const Entry entries[] = {
    {"100", dialogPicture, sizeof dialogPicture},
    {"WIB_ICON", windowIcon, sizeof windowIcon},
};

} // namespace

Resource findResource(const char* name) {
    if (!name) return {nullptr, 0};
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, name) == 0) return {entry.bytes, entry.size};
    return {nullptr, 0};
}

} // namespace platform
)";
}

} // namespace data
