// The textured line: depth, u and v in 24.8 along the walk of line_walk.h.
#include "raster/textured_line.h"

#include "pipeline/surfaces.h"
#include "raster/line_walk.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Holds depth, u and v as 24.8 accumulators that start at endpoint a; plot draws from their
// current values and advance then adds the increments, so a pixel is plotted before advancing.
class TexturedLineKernel {
public:
    TexturedLineKernel(const TexturedLineEndpoint& a, const TexturedLineEndpoint& b, int n,
                       const uint32_t* map)
        : map_(map), depth_(a.depth * 256), u_(a.u * 256), v_(a.v * 256),
          depthInc_(lineIncrement(a.depth, b.depth, n)),
          uInc_(lineIncrement(a.u, b.u, n)),
          vInc_(lineIncrement(a.v, b.v, n)) {}

    void plot(int index) {
        // At equal depth the earlier pixel stays; depths are compared and stored with their 8
        // fraction bits.
        if (depth_ < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(depth_);
            // No mask is applied, so u and v must stay within 0 to 511: u_ = 2688 (10.5) and v_ =
            // 768 (3) read texel 3 * 512 + 10 = 1546.
            FrameBuffer[index] = map_[(v_ >> 8) * MapSize + (u_ >> 8)];
        }
    }
    void advance() {
        depth_ += depthInc_;
        u_ += uInc_;
        v_ += vInc_;
    }

private:
    const uint32_t* map_;
    int32_t depth_, u_, v_;
    const int32_t depthInc_, uInc_, vInc_;
};

}  // namespace

void drawTexturedLine(TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map) {
    walkLine<TexturedLineKernel>(p, q, map);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
