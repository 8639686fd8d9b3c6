#include "io/frame_png.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/surface_layout.h"

namespace vedrik {

namespace {

// Where the encoded bytes go: a stream or a descriptor. The first failure's
// errno is kept for the error text, since libpng's own words name no cause.
struct Sink {
    std::FILE* file = nullptr;
    int fd = -1;
    int error = 0;
};

void failWrite(png_structp png, Sink* sink, int error) {
    sink->error = error ? error : EIO;
    png_error(png, "write failed");
}

void writeBytes(png_structp png, png_bytep data, size_t length) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->file) {
        errno = 0;
        if (std::fwrite(data, 1, length, sink->file) != length) failWrite(png, sink, errno);
        return;
    }
    while (length > 0) {
        const ssize_t n = ::write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failWrite(png, sink, n < 0 ? errno : EIO);
        data += n;
        length -= size_t(n);
    }
}

void flushBytes(png_structp png) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    errno = 0;
    if (sink->file && std::fflush(sink->file) != 0) failWrite(png, sink, errno);
}

// libpng's own words go nowhere: the caller reports the failure with its
// cause, and a warning changes nothing in the file.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// Encodes the frame into the sink. libpng reports errors by a long jump back
// to the setjmp below; nothing written between it and the jump is read after.
std::string encode(Sink& sink, const uint32_t* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot set up the PNG writer";
    }
    std::vector<png_byte> row(FrameWidth * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::strerror(sink.error ? sink.error : EIO);
    }
    png_set_write_fn(png, &sink, writeBytes, flushBytes);
    png_set_IHDR(png, info, FrameWidth, FrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const uint32_t p = pixels[y * FrameWidth + x];
            row[x * 3 + 0] = png_byte(p >> 16);  // red
            row[x * 3 + 1] = png_byte(p >> 8);   // green
            row[x * 3 + 2] = png_byte(p);        // blue
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace

std::string writeFramePngTo(std::FILE* file, const uint32_t* pixels) {
    Sink sink;
    sink.file = file;
    const std::string error = encode(sink, pixels);
    if (!error.empty()) return error;
    errno = 0;
    if (std::fflush(file) != 0) return std::strerror(errno ? errno : EIO);
    return {};
}

std::string writeFramePngToFd(int fd, const uint32_t* pixels) {
    Sink sink;
    sink.fd = fd;
    return encode(sink, pixels);
}

std::string writeFramePng(const std::string& path, const uint32_t* pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    const std::string error = writeFramePngTo(file, pixels);
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!error.empty()) return "cannot write " + path + ": " + error;
    if (!closed) return "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
    return {};
}

}  // namespace vedrik
