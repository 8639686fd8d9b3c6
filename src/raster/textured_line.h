#pragma once
// Modes 11 and 12: one line per face, each pixel a texel of a 512 x 512 map
// at texture coordinates interpolated along the line.
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct TexturedLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t u, v;  // column and row of the map, 0 to 511
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), each pixel the texel as stored; nothing if either
// endpoint lies outside the frame. The texel is read only for passing pixels.
void drawTexturedLine(TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map);

}  // namespace vedrik::VEDRIK_FLAVOUR
