#pragma once
#include <cstdint>
#include <string>

namespace vedrik::render {

// Writes a 1200 x 675 frame (0xAARRGGBB pixels, row 0 first) as an 8-bit RGB
// PNG; the fourth byte is dropped. Returns an error text, empty on success.
std::string writeFramePng(const std::string& path, const uint32_t* pixels);

}  // namespace vedrik::render
