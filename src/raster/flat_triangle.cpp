// Mode 1: the triangle walk with depth as the only attribute, in 16.16.
#include "raster/flat_triangle.h"

#include <emmintrin.h>

#include "raster/span_groups.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using FlatEdges = FixedEdges<1, 16>;

FlatEdges::Vertex flatVertex(PackedXY p, int16_t z) {
    return FlatEdges::Vertex{packedX(p), packedY(p), {z}};
}

// Holds the running depths of one span: lanes_ are the depths of the four pixels of the next
// group, so groups must be taken left to right without a gap. It keeps a reference to the target,
// which must outlive it.
class FlatKernel {
public:
    FlatKernel(const RasterTarget& target, int32_t z, int32_t dz, uint32_t colour)
        : target_(target), z_(z), dz_(dz), colour_(colour), lanes_(laneStarts(z, dz)), groupStep_(groupStep(dz)),
          colours_(_mm_set1_epi32(int32_t(colour))) {}

    void group(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, lanes_, lanes);
        if (groupStored(t)) storeGroup(target_, index, lanes_, colours_, t);
        // Advances even when no pixel passed the test, or all later groups would be drawn at the
        // depths of this one.
        lanes_ = _mm_add_epi32(lanes_, groupStep_);
    }
    void single(uint32_t index, int32_t i) {
        // Worked out from the span's start rather than from lanes_, so it doesn't depend on how
        // many groups ran before: z_ 1000, dz_ -20 and i 3 give 940.
        const int32_t z = wrapAdd(z_, wrapMul(dz_, i));
        // Signed and strict: at equal depth the pixel already drawn stays.
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            target_.frame[index] = colour_;
        }
    }

private:
    const RasterTarget& target_;
    int32_t z_, dz_;
    uint32_t colour_;
    __m128i lanes_, groupStep_, colours_;
};

// The span routine's body, inlined into the triangle walk so that the row
// loop makes no call.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void flatSpan(const RasterTarget& target, int y, int xA, int xB, int32_t zA, int32_t zB,
                                            uint32_t colour, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    // The depths must follow their ends when the columns were swapped, or dz would have the wrong
    // sign.
    orderEnds(s.swapped, zA, zB);
    const int32_t dz = spanStep(zA, zB, s.width);
    const int32_t z = clipAdvance(zA, dz, s.skipped);
    if (MaskedLastGroup && path == SpanPath::Groups && s.count > 4) {
        // Moves the start back to a pixel index divisible by four: with s.first 1002, z goes back
        // by 2 dz, lane 0 stands for pixel 1000 and lane 2 gets z again.
        FlatKernel kernel(target, wrapSub(z, wrapMul(dz, s.first & 3)), dz, colour);
        fillAlignedGroups(kernel, s);
        return;
    }
    FlatKernel kernel(target, z, dz, colour);
    fillSpanGroups<RowsInside, RowsShared>(kernel, s, path);
}

}  // namespace

void fillFlatSpan(RasterTarget target, int y, int xA, int xB, int32_t zA, int32_t zB, uint32_t colour, SpanPath path) {
    // Both row flags stay false here, whereas the triangle walk passes its own.
    flatSpan(target, y, xA, xB, zA, zB, colour, path);
}

void drawFlatTriangle(RasterTarget target, PackedXY a, PackedXY b, PackedXY c, int16_t za, int16_t zb, int16_t zc,
                      uint32_t colour) {
    scanTriangleRows<FlatEdges>(target.rows, 
        cornerInside(a) && cornerInside(b) && cornerInside(c), flatVertex(a, za), flatVertex(b, zb), flatVertex(c, zc),
        [&target, colour](auto inside, auto shared, int y, int xA, int xB, const FlatEdges::Edge& ea, const FlatEdges::Edge& eb) {
            // inside and shared carry their values in their types, so each combination compiles to
            // its own span body.
            flatSpan<inside, shared>(target, y, xA, xB, ea.attr[0], eb.attr[0], colour, SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
