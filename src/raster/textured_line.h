#pragma once
// Modes 11 and 12: one line per face, each pixel a texel of a 512 x 512 map
// at texture coordinates interpolated along the line; depth, u and v in 24.8.
// Defined here so that the modes' face steps draw their lines without a call.
#include <cstddef>
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "pipeline/surfaces.h"
#include "raster/line_walk.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct TexturedLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t u, v;  // column and row of the map, 0 to 511
};

class TexturedLineKernel {
public:
    TexturedLineKernel(const TexturedLineEndpoint& p, const TexturedLineEndpoint& q, int32_t fromP,
                       ExactDivisor perPixel, const uint32_t* map)
        : map_(map) {
        const int aDepth = linePick(fromP, p.depth, q.depth), bDepth = p.depth ^ q.depth ^ aDepth;
        const int au = linePick(fromP, p.u, q.u), bu = p.u ^ q.u ^ au;
        const int av = linePick(fromP, p.v, q.v), bv = p.v ^ q.v ^ av;
        depth_ = aDepth * 256;
        u_ = au * 256;
        v_ = av * 256;
        depthInc_ = lineIncrement(aDepth, bDepth, perPixel);
        uInc_ = lineIncrement(au, bu, perPixel);
        vInc_ = lineIncrement(av, bv, perPixel);
    }

    // Branches on the test: the texel is read only for a pixel that passes,
    // and its address is ready before the test is decided.
    void plot(ptrdiff_t index) {
        if (depth_ < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(depth_);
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
    int32_t depthInc_, uInc_, vInc_;
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), each pixel the texel as stored; nothing if either
// endpoint lies outside the frame. The texel is read only for passing pixels.
[[gnu::always_inline]] inline void drawTexturedLine(TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map) {
    walkLine<TexturedLineKernel>(p, q, map);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
