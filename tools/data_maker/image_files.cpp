// SPDX-License-Identifier: MIT
#include "image_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs the standard types declared before it.
#include <jpeglib.h>

namespace data {

namespace {

// Writes the low byte first whatever the machine's own byte order, as both Targa and bitmap
// headers need: 280 (0x0118) becomes 18 01. Bits above the sixteenth are dropped.
void put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}
void put32(Bytes& out, unsigned long value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

// Gives fully transparent pixels next to a picture the colour of their visible neighbours, a few pixels
// deep. A filtered, zoomed blit blends edge texels with their neighbours; with black there, every
// scaled picture would get a dark fringe.
void bleedColours(Bytes& rgba, int width, int height) {
    // Each pass reaches one pixel farther out, so four passes colour a border four pixels deep.
    for (int pass = 0; pass < 4; ++pass) {
        // Reads from `rgba` and writes to `next`; filling in place would let a colour run along a
        // whole row within one pass.
        Bytes next = rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char* p = &next[(std::size_t(y) * width + x) * 4];
                // Empty means zero alpha and zero colour, which is how straightRgba leaves each
                // transparent pixel. Visible pixels and those filled earlier stay as they are.
                if (p[3] != 0 || (p[0] | p[1] | p[2]) != 0) continue;
                // The colour becomes the rounded mean of the coloured neighbours: reds of 200, 100
                // and 200 give (500 + 1) / 3 = 167. Alpha stays zero, so the pixel remains
                // invisible.
                unsigned sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const unsigned char* q = &rgba[(std::size_t(ny) * width + nx) * 4];
                        // This also skips the centre pixel, which is empty itself.
                        if (q[3] == 0 && (q[0] | q[1] | q[2]) == 0) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += q[c];
                        ++count;
                    }
                if (count == 0) continue;
                // Never pure black, so a bled pixel is not taken for an empty one on the next pass.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned char>(std::max(1u, (sum[c] + count / 2) / count));
            }
        rgba.swap(next);
    }
}

// Targa and the Windows bitmap both keep their rows bottom-up and each pixel as blue, green, red
// (then alpha, where kept); a bitmap pads each row out with zeros.
void putRowsBottomUp(Bytes& out, const Bytes& rgba, int width, int height, bool withAlpha, int rowPadding) {
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (withAlpha) out.push_back(p[3]);
        }
        out.insert(out.end(), rowPadding, 0);
    }
}

} // namespace

// Cairo may deliver one file in many pieces, so this adds to the end; callers clear the vector
// first.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    Bytes* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk, and fail, just then.
    return std::fclose(file) == 0 && written;
}

bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, Bytes(text.begin(), text.end()));
}

Bytes straightRgba(cairo_surface_t* surface) {
    // Cairo requires a flush before the pixels are read directly from memory.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Rows may be longer than width * 4 bytes, so each is found by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Bytes rgba;
    rgba.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // Cairo keeps a pixel as a 32-bit word in the machine's byte order, so shifts find the
            // channels on any machine.
            const uint32_t pixel = row[x];
            const unsigned a = pixel >> 24;
            for (int shift : {16, 8, 0}) {
                const unsigned premultiplied = (pixel >> shift) & 0xFF;
                // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 gives (16320
                // + 64) / 128 = 128. Zero alpha is handled apart, since it would divide by zero.
                rgba.push_back(a == 0 ? 0 : static_cast<unsigned char>((premultiplied * 255 + a / 2) / a));
            }
            rgba.push_back(static_cast<unsigned char>(a));
        }
    }
    return rgba;
}

Bytes tgaImage(cairo_surface_t* surface, bool withAlpha) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    Bytes rgba = straightRgba(surface);
    if (withAlpha) bleedColours(rgba, width, height);
    Bytes out = {0, 0, 2}; // no identification, no colour map, uncompressed true colour
    // Five unused bytes of colour map description, then the x and y origin, both zero. With size
    // and depth the header comes to 18 bytes.
    out.insert(out.end(), 5, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(withAlpha ? 32 : 24);
    out.push_back(withAlpha ? 8 : 0); // alpha bits; rows stored bottom-up, the format's default
    putRowsBottomUp(out, rgba, width, height, withAlpha, 0);
    return out;
}

Bytes bmpImage(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const Bytes rgba = straightRgba(surface);
    // Rounds up to a multiple of four: a width of 33 needs 99 bytes and takes 100, leaving one
    // byte of padding.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const unsigned long pixelBytes = static_cast<unsigned long>(rowBytes) * height;
    Bytes out = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte information header; it is also the offset of
    // the pixels, written below.
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, width);
    // A positive height tells readers that the rows run bottom-up, matching putRowsBottomUp.
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    putRowsBottomUp(out, rgba, width, height, false, rowBytes - width * 3);
    return out;
}

bool jpegImage(cairo_surface_t* surface, int quality, Bytes& out) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const Bytes rgba = straightRgba(surface);
    Bytes rgb;
    rgb.reserve(std::size_t(width) * height * 3);
    // Drops alpha without blending, so fully transparent pixels come out black.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error handler has to be set before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory itself, hence the std::free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so that is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
        JSAMPROW row = &rgb[std::size_t(cinfo.next_scanline) * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // `buffer` and `size` hold their final values only after jpeg_finish_compress.
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return size > 0;
}

bool pngImage(cairo_surface_t* surface, Bytes& out) {
    out.clear();
    return cairo_surface_write_to_png_stream(surface, appendBytes, &out) == CAIRO_STATUS_SUCCESS;
}

} // namespace data
