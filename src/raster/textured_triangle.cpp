// Modes 3 and 5: the triangle walk with u, v and depth, all 24.8.
#include "raster/textured_triangle.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include "core/surface_layout.h"
#include "raster/lane_edges.h"
#include "raster/span_groups.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/select_lanes.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// u, v and depth in lanes 0 to 2; lane 3 stays 0.
LaneEdges::Vertex texturedVertex(const TexturedCorner& c) {
    return LaneEdges::vertex(c.packed, c.attributes);
}

// Whether u and v of a corner (its low two 16-bit values) lie in 0 to 511:
// then no bit above the low 9 is set in either.
bool insideMap(const TexturedCorner& c) {
    static_assert(MapSize == 512);
    return (c.attributes & 0xFE00FE00u) == 0;
}

class TexturedKernel {
public:
    // start: the values at pixel 0, d: the steps per pixel, both as (u, v,
    // depth, 0). The lanes of pixels 0 to 3 come from the four pixels' values
    // by unpacking; the steps of a whole group are set up by steps(), which
    // group() needs and a span of one group does without.
    TexturedKernel(const RasterTarget& target, const uint32_t* map, __m128i start, __m128i d)
        : target_(target), map_(map), start_(start), d_(d) {
        const __m128i twice = _mm_add_epi32(d, d);
        const __m128i p1 = _mm_add_epi32(start, d);
        const __m128i p2 = _mm_add_epi32(start, twice);
        const __m128i p3 = _mm_add_epi32(p1, twice);
        const __m128i uv01 = _mm_unpacklo_epi32(start, p1);  // u0 u1 v0 v1
        const __m128i uv23 = _mm_unpacklo_epi32(p2, p3);
        uLanes_ = _mm_unpacklo_epi64(uv01, uv23);
        vLanes_ = _mm_unpackhi_epi64(uv01, uv23);
        zLanes_ = _mm_unpacklo_epi64(_mm_unpackhi_epi32(start, p1), _mm_unpackhi_epi32(p2, p3));
    }
    void steps() {
        const __m128i d4 = _mm_slli_epi32(d_, 2);
        uStep_ = broadcastLane<0>(d4);
        vStep_ = broadcastLane<1>(d4);
        zStep_ = broadcastLane<2>(d4);
    }

    // The group at the lanes as they stand, without advancing.
    void lastGroup(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, zLanes_, lanes);
        if (groupStored(t)) storeGroup(target_, index, zLanes_, texels(t.pass), t);
    }
    void group(uint32_t index, __m128i lanes) {
        lastGroup(index, lanes);
        uLanes_ = _mm_add_epi32(uLanes_, uStep_);
        vLanes_ = _mm_add_epi32(vLanes_, vStep_);
        zLanes_ = _mm_add_epi32(zLanes_, zStep_);
    }
#if VEDRIK_HAS_SSE41
    // n groups from pixel `index` on, every lane inside the span, then the
    // lanes stand at the group after them. Both surfaces are walked by
    // pointer and each group's stored depths are read once.
    void fullGroups(uint32_t index, int32_t n) {
        uint32_t* depth = &target_.depth[index];
        uint32_t* frame = &target_.frame[index];
        __m128i u = uLanes_, v = vLanes_, z = zLanes_;
        for (int32_t k = 0; k < n; ++k, depth += 4, frame += 4) {
            __m128i* d = reinterpret_cast<__m128i*>(depth);
            __m128i* f = reinterpret_cast<__m128i*>(frame);
            const __m128i stored = _mm_loadu_si128(d);
            const __m128i pass = _mm_cmpgt_epi32(stored, z);
            _mm_storeu_si128(d, selectLanes(pass, z, stored));
            _mm_storeu_si128(f, selectLanes(pass, fetch(u, v, pass), _mm_loadu_si128(f)));
            u = _mm_add_epi32(u, uStep_);
            v = _mm_add_epi32(v, vStep_);
            z = _mm_add_epi32(z, zStep_);
        }
        uLanes_ = u;
        vLanes_ = v;
        zLanes_ = z;
    }
#endif
    void single(uint32_t index, int32_t i) {
        // u, v and depth of pixel i at once.
        const __m128i at = _mm_add_epi32(start_, mulLanes(d_, i));
        const int32_t z = laneValue<2>(at);
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            target_.frame[index] = map_[texelAddress(_mm_cvtsi128_si32(at), laneValue<1>(at))];
        }
    }

private:
    const RasterTarget& target_;
    // The four texel numbers at once, moved out two per 64-bit register, then
    // the four texels one by one: inserted straight into a vector (SSE4.1,
    // AVX) or put together by unpacking. A lane that failed the depth test
    // (its texel is not stored) reads texel 0 instead of its own, so that
    // hidden pixels bring no map lines into the cache: the wrap's mask and
    // the passing lanes make one mask.
    __m128i texels(__m128i pass) const { return fetch(uLanes_, vLanes_, pass); }
    __m128i fetch(__m128i u, __m128i v, __m128i pass) const {
        const __m128i index = _mm_and_si128(unwrappedTexelAddresses(u, v),
                                            _mm_and_si128(pass, _mm_set1_epi32(int32_t(MapIndexMask))));
        const uint64_t low = uint64_t(_mm_cvtsi128_si64(index));
#if VEDRIK_HAS_SSE41
        const uint64_t high = uint64_t(_mm_extract_epi64(index, 1));
        __m128i t = _mm_cvtsi32_si128(int32_t(map_[uint32_t(low)]));
        t = _mm_insert_epi32(t, int32_t(map_[uint32_t(low >> 32)]), 1);
        t = _mm_insert_epi32(t, int32_t(map_[uint32_t(high)]), 2);
        return _mm_insert_epi32(t, int32_t(map_[uint32_t(high >> 32)]), 3);
#else
        const uint64_t high = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        const __m128i t01 = _mm_unpacklo_epi32(texel(uint32_t(low)), texel(uint32_t(low >> 32)));
        const __m128i t23 = _mm_unpacklo_epi32(texel(uint32_t(high)), texel(uint32_t(high >> 32)));
        return _mm_unpacklo_epi64(t01, t23);
#endif
    }
    __m128i texel(uint32_t index) const { return _mm_cvtsi32_si128(int32_t(map_[index])); }

    const uint32_t* map_;
    __m128i start_, d_;
    __m128i uLanes_, uStep_, vLanes_, vStep_, zLanes_, zStep_;
};

// The span between ends a and b, each (u, v, depth, 0), on row y.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void texturedSpan(const RasterTarget& target, int y, int xA, int xB, const uint32_t* map,
                                                __m128i a, __m128i b, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
#if VEDRIK_HAS_SSE41
    // The float blend reads only each lane's top bit: that of xB - xA is set
    // exactly when end B is the left end (the ends differ, and both lie far
    // inside the 32-bit range).
    const __m128 swap = _mm_castsi128_ps(_mm_set1_epi32(xB - xA));
    const __m128i left =
        _mm_castps_si128(_mm_blendv_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), swap));
    const __m128i right =
        _mm_castps_si128(_mm_blendv_ps(_mm_castsi128_ps(b), _mm_castsi128_ps(a), swap));
#else
    const __m128i swap = _mm_set1_epi32(-int32_t(s.swapped));
    const __m128i left = selectLanes(swap, b, a);
    const __m128i right = selectLanes(swap, a, b);
#endif
    const __m128i d = exactQuotients(_mm_sub_epi32(right, left), s.width);
    const __m128i start = s.skipped == 0 ? left : _mm_add_epi32(left, mulLanes(d, s.skipped));
    TexturedKernel kernel(target, map, start, d);
    // One to four pixels, the most common span on small faces: one masked
    // group, with no steps to set up.
    if (MaskedLastGroup && path == SpanPath::Groups && s.count <= 4 && groupInRow<RowsInside, RowsShared>(s, 0)) {
        kernel.lastGroup(uint32_t(s.first), firstLanes(s.count));
        return;
    }
    kernel.steps();
#if VEDRIK_HAS_SSE41
    if (path == SpanPath::Groups) {
        // Pixels before the last group, which holds one to four.
        const int32_t full = (s.count - 1) & ~3;
        kernel.fullGroups(uint32_t(s.first), full >> 2);
        if (groupInRow<RowsInside, RowsShared>(s, full)) {
            kernel.lastGroup(uint32_t(s.first + full), firstLanes(s.count - full));
            return;
        }
        for (int32_t i = full; i < s.count; ++i) kernel.single(uint32_t(s.first + i), i);
        return;
    }
#endif
    fillSpanGroups(kernel, s, path);
}

}  // namespace

void fillTexturedSpan(RasterTarget target, int y, int xA, int xB, const uint32_t* map, int32_t uA, int32_t vA,
                      int32_t zA, int32_t uB, int32_t vB, int32_t zB, SpanPath path) {
    texturedSpan(target, y, xA, xB, map, _mm_setr_epi32(uA, vA, zA, 0), _mm_setr_epi32(uB, vB, zB, 0), path);
}

void drawTexturedTriangle(RasterTarget target, TexturedCorner a, TexturedCorner b, TexturedCorner c,
                          const uint32_t* map) {
    if (!insideMap(a) || !insideMap(b) || !insideMap(c)) return;
    scanTriangleRows<LaneEdges>(target.rows, 
        cornerInside(a.packed) && cornerInside(b.packed) && cornerInside(c.packed), texturedVertex(a),
        texturedVertex(b), texturedVertex(c),
        [&target, map](auto inside, auto shared, int y, int xA, int xB, const LaneEdges::Edge& ea, const LaneEdges::Edge& eb) {
            texturedSpan<inside, shared>(target, y, xA, xB, map, ea.attr, eb.attr, SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
