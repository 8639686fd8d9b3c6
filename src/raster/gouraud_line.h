#pragma once
// Mode 9: one line per face, its two endpoint colours interpolated along it.
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct GouraudLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t red, green, blue;  // 0 to 255
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), pixels 0x00RRGGBB; nothing if either endpoint
// lies outside the frame.
void drawGouraudLine(GouraudLineEndpoint p, GouraudLineEndpoint q);

}  // namespace vedrik::VEDRIK_FLAVOUR
