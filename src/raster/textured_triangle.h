#pragma once
// Modes 3 and 5: a 512 x 512 map laid affinely over the triangle, 24.8 depth.
#include <cstdint>

#include "core/mesh_types.h"
#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// A corner: its position, and its column u and row v of the map (0 to 511)
// and depth as 16-bit values packed into one 64-bit word, u in the low bits.
// Packed so that the corner travels to the routine in two registers, built
// without narrow stores to memory that would have to be read back whole.
struct TexturedCorner {
    PackedXY packed = 0;
    uint64_t attributes = 0;

    TexturedCorner() = default;
    constexpr TexturedCorner(PackedXY p, TexCoord uv, int16_t depth)
        : packed(p),
          attributes(uint64_t(uint16_t(uv.u)) | uint64_t(uint16_t(uv.v)) << 16 |
                     uint64_t(uint16_t(depth)) << 32) {}
};

// Draws nothing when any u or v lies outside 0 to 511. x steps by
// fixedEdgeStep (LaneEdges): drawn inside its corners.
inline constexpr DrawReach TexturedTriangleReach = ExactEdgeReach;
void drawTexturedTriangle(RasterTarget target, TexturedCorner a, TexturedCorner b, TexturedCorner c,
                          const uint32_t* map);

// Fills row y; u, v and depth in 24.8. Pixels are the texels as stored; the
// texel number is masked to the map.
void fillTexturedSpan(RasterTarget target, int y, int xA, int xB, const uint32_t* map, int32_t uA, int32_t vA,
                      int32_t zA, int32_t uB, int32_t vB, int32_t zB,
                      SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
