// The WebAssembly build links no PNG library: the page encodes its pictures
// with the browser's own encoder, and the node build writes raw surfaces.
#include "io/frame_png.h"

namespace vedrik {

namespace {
constexpr const char* NoPng = "this WebAssembly build writes no PNG files (write --raw instead)";
}

std::string writeFramePng(const std::string& path, const uint32_t*) { return "cannot write " + path + ": " + NoPng; }
std::string writeFramePngTo(std::FILE*, const uint32_t*) { return NoPng; }
std::string writeFramePngToFd(int, const uint32_t*) { return NoPng; }

}  // namespace vedrik
