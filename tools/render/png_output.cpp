/*
 * Writes one frame to a PNG file through libpng, repacking each row of 32-bit pixels into 3-byte
 * RGB. Every return after the file is opened has to close it and free the libpng structs made by
 * then. Errors inside libpng come back as a jump to the setjmp block, not as return values.
 */
#include "png_output.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/surface_layout.h"

namespace vedrik::render {

std::string writeFramePng(const std::string& path, const uint32_t* pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return "cannot set up the PNG writer";
    }
    // Made before setjmp because a jump back runs no destructors; from here it is freed by the
    // normal return.
    std::vector<png_byte> row(FrameWidth * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "cannot write " + path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, FrameWidth, FrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const uint32_t p = pixels[y * FrameWidth + x];
            // The cast keeps the low 8 bits: 0xFF102030 gives 0x10, 0x20, 0x30.
            row[x * 3 + 0] = png_byte(p >> 16);  // red
            row[x * 3 + 1] = png_byte(p >> 8);   // green
            row[x * 3 + 2] = png_byte(p);        // blue
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) return "cannot write " + path + ": " + std::strerror(errno);
    return {};
}

}  // namespace vedrik::render
