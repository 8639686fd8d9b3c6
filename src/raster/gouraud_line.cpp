// The Gouraud line: depth, blue, green and red ride in one four-lane vector.
#include "raster/gouraud_line.h"

#include <emmintrin.h>

#include "pipeline/surfaces.h"
#include "raster/line_walk.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

class GouraudLineKernel {
public:
    GouraudLineKernel(const GouraudLineEndpoint& a, const GouraudLineEndpoint& b, int n)
        : acc_(_mm_setr_epi32(a.depth * 256, a.blue * 256, a.green * 256, a.red * 256)),
          inc_(_mm_setr_epi32(lineIncrement(a.depth, b.depth, n), lineIncrement(a.blue, b.blue, n),
                              lineIncrement(a.green, b.green, n), lineIncrement(a.red, b.red, n))) {}

    void plot(int index) {
        const int32_t depth = _mm_cvtsi128_si32(acc_);
        if (depth < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(depth);
            FrameBuffer[index] = pixel();
        }
    }
    void advance() { acc_ = _mm_add_epi32(acc_, inc_); }

private:
    // Integer parts narrowed with saturation to the bytes (depth, blue, green,
    // red); dropping the depth byte leaves blue, green, red and alpha 0.
    uint32_t pixel() const {
        const __m128i whole = _mm_srai_epi32(acc_, 8);
        const __m128i words = _mm_packs_epi32(whole, whole);
        const __m128i bytes = _mm_packus_epi16(words, words);
        return uint32_t(_mm_cvtsi128_si32(bytes)) >> 8;
    }

    __m128i acc_;
    __m128i inc_;
};

}  // namespace

void drawGouraudLine(GouraudLineEndpoint p, GouraudLineEndpoint q) {
    walkLine<GouraudLineKernel>(p, q);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
