#pragma once
// Mode 2: vertex colours interpolated channel by channel, 24.8 depth.
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct GouraudCorner {
    PackedXY packed;
    int16_t blue, green, red;  // 0 to 255
    int16_t depth;
};

void drawGouraudTriangle(GouraudCorner a, GouraudCorner b, GouraudCorner c);

// Fills row y; depths in 24.8, channels as integers 0 to 255. Pixels are
// 0xFF000000 | red << 16 | green << 8 | blue, each channel clamped to 0..255
// (the left clip can take a falling channel just below 0).
void fillGouraudSpan(int y, int xA, int xB, int32_t zA, int32_t zB, int32_t rA, int32_t gA,
                     int32_t bA, int32_t rB, int32_t gB, int32_t bB,
                     SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
