#pragma once
// Mode 2: vertex colours interpolated channel by channel, 24.8 depth.
#include <cstdint>

#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// A corner: its position, and its blue, green and red (0 to 255) and depth
// as 16-bit values packed into one 64-bit word, blue in the low bits. Packed
// so that the corner travels to the routine in two registers, built without
// narrow stores to memory that would have to be read back whole.
struct GouraudCorner {
    PackedXY packed = 0;
    uint64_t attributes = 0;

    GouraudCorner() = default;
    constexpr GouraudCorner(PackedXY p, int16_t blue, int16_t green, int16_t red, int16_t depth)
        : packed(p),
          attributes(uint64_t(uint16_t(blue)) | uint64_t(uint16_t(green)) << 16 |
                     uint64_t(uint16_t(red)) << 32 | uint64_t(uint16_t(depth)) << 48) {}
};

// x steps by fixedEdgeStep (LaneEdges): drawn inside its corners.
inline constexpr DrawReach GouraudTriangleReach = ExactEdgeReach;
void drawGouraudTriangle(RasterTarget target, GouraudCorner a, GouraudCorner b, GouraudCorner c);

// Fills row y; depths in 24.8, channels as integers 0 to 255. Pixels are
// 0xFF000000 | red << 16 | green << 8 | blue, each channel clamped to 0..255
// (the left clip can take a falling channel just below 0).
void fillGouraudSpan(RasterTarget target, int y, int xA, int xB, int32_t zA, int32_t zB, int32_t rA, int32_t gA,
                     int32_t bA, int32_t rB, int32_t gB, int32_t bB,
                     SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
