#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace vedrik {

// Encodes a 1200 x 675 frame (0xAARRGGBB pixels, row 0 first) as an 8-bit RGB
// PNG; the fourth byte is dropped. The three forms write the same bytes for
// the same frame. Each returns an error text, empty on success.

// Creates or truncates the file at path.
std::string writeFramePng(const std::string& path, const uint32_t* pixels);

// Writes to an open stream and flushes it; the caller closes it. The error
// text is the reason alone (errno's words where the system gave one).
std::string writeFramePngTo(std::FILE* file, const uint32_t* pixels);

// Writes to an open file descriptor; the caller closes it. The error text is
// the reason alone, as for the stream form.
std::string writeFramePngToFd(int fd, const uint32_t* pixels);

}  // namespace vedrik
