#include "multilayer/gouraud_texture.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/texel_fetch.h"
#include "raster/span_groups.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Seven quantities on the plain scheme: x, and (depth, u, v) and (blue,
// green, red) as the lanes of two vectors, stepped four at a time (lane 3 of
// each stays 0).
struct GouraudTextureEdges {
    struct Vertex {
        int16_t x, y;
        int16_t depth, u, v, blue, green, red;
    };
    struct Edge {
        int32_t x;
        __m128i place;   // depth, u, v, 0
        __m128i colour;  // blue, green, red, 0
    };
    static constexpr bool ExactRowSkip = true;  // integer sums only (wrapAdd, 32-bit lane adds)
    static Vertex vertex(const GouraudTextureCorner& c) {
        return Vertex{packedX(c.xy), packedY(c.xy), c.depth, c.u, c.v, c.blue, c.green, c.red};
    }
    static __m128i place(const Vertex& v) { return _mm_setr_epi32(v.depth, v.u, v.v, 0); }
    static __m128i colour(const Vertex& v) { return _mm_setr_epi32(v.blue, v.green, v.red, 0); }
    static Edge start(const Vertex& v) {
        return Edge{int32_t(v.x) * 256, _mm_slli_epi32(place(v), 8), _mm_slli_epi32(colour(v), 8)};
    }
    // fixedEdgeStep per lane: the difference taken in 16 bits, times 256.
    static __m128i steps(__m128i from, __m128i to, ExactDivisor d) {
        const __m128i delta = _mm_sub_epi32(to, from);
        return exactQuotients(_mm_slli_epi32(_mm_srai_epi32(_mm_slli_epi32(delta, 16), 16), 8), d);
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        const ExactDivisor d = exactDivisor(dy);
        return Edge{fixedEdgeStep(from.x, to.x, d), steps(place(from), place(to), d),
                    steps(colour(from), colour(to), d)};
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.place = _mm_add_epi32(acc.place, s.place);
        acc.colour = _mm_add_epi32(acc.colour, s.colour);
    }
};

// The colour channels of pixels travel in 16-bit lanes, two pixels to a
// vector: blue, green, red and 0 of one pixel, then of the next. A lane holds
// the low 16 bits of the channel's 24.8 value, and lane sums wrap as the
// 32-bit ones do in their low 16 bits, so its high byte is bits 8 to 15 of
// the value: the channel's integer part, whenever that lies in 0 to 255. It
// always does for colours of 0 to 255 at the corners: the edges and the spans
// step between two such values with truncated steps, never past either, and
// a left clip advances by fewer columns than the span is wide. (Outside that
// range the groups and the single pixels alike take the integer part's low
// byte.)

// The low 16 bits of each 32-bit lane of a and then of b.
[[gnu::always_inline]] inline __m128i lowWords(__m128i a, __m128i b) {
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
#if VEDRIK_HAS_SSE41
    return _mm_packus_epi32(_mm_and_si128(a, low16), _mm_and_si128(b, low16));
#else
    // Moved into the signed range, narrowed (exact there) and moved back.
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(_mm_and_si128(a, low16), half),
                                           _mm_sub_epi32(_mm_and_si128(b, low16), half));
    return _mm_add_epi16(packed, _mm_set1_epi16(int16_t(0x8000)));
#endif
}

// Each texel byte times the channel's integer part (the high byte of its
// lane), >> 8: pixels 0 and 1 from `first`, 2 and 3 from `second`. The
// texel bytes in the low halves of 16-bit lanes times the integer parts in
// the high halves give (t * c) << 8, whose high half is (t * c) >> 8; both
// factors below 256, the product is exact. The top byte is t_3 * 0 = 0.
[[gnu::always_inline]] inline __m128i shadeFour(__m128i texels, __m128i first, __m128i second) {
    const __m128i high = _mm_set1_epi16(int16_t(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(texels, zero), _mm_and_si128(first, high));
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(texels, zero), _mm_and_si128(second, high));
    return _mm_packus_epi16(lo, hi);
}

// Groups of four pixels (span_groups.h): the depth test of the four at once,
// the texels of the passing lanes, and the two stores under the test's mask.
// Pixel i of the span gets the values left + i * step in both the groups and
// the single pixels.
class GouraudTextureKernel {
public:
    // place, colour: (depth, u, v, 0) and (blue, green, red, 0) at pixel 0;
    // placeStep, colourStep: their steps.
    GouraudTextureKernel(const RasterTarget& target, __m128i place, __m128i colour, __m128i placeStep,
                         __m128i colourStep, const uint32_t* texture)
        : target_(target), texture_(texture), place_(place), colour_(colour), placeStep_(placeStep),
          colourStep_(colourStep) {
        const Transposed p = rampLanes(place, placeStep);
        z_ = p.q0, u_ = p.q1, v_ = p.q2;
        const __m128i c1 = _mm_add_epi32(colour, colourStep), c2 = _mm_add_epi32(c1, colourStep);
        colour01_ = lowWords(colour, c1);
        colour23_ = lowWords(c2, _mm_add_epi32(c2, colourStep));
    }
    [[gnu::always_inline]] void steps() {
        const __m128i pg = _mm_slli_epi32(placeStep_, 2), cg = _mm_slli_epi32(colourStep_, 2);
        dz_ = broadcastLane<0>(pg), du_ = broadcastLane<1>(pg), dv_ = broadcastLane<2>(pg);
        dColour_ = lowWords(cg, cg);
    }

    [[gnu::always_inline]] void group(uint32_t index, __m128i lanes) {
        lastGroup<false>(index, lanes);
        z_ = _mm_add_epi32(z_, dz_), u_ = _mm_add_epi32(u_, du_), v_ = _mm_add_epi32(v_, dv_);
        colour01_ = _mm_add_epi16(colour01_, dColour_), colour23_ = _mm_add_epi16(colour23_, dColour_);
    }
    [[gnu::always_inline]] void lastGroupByLane(uint32_t index, __m128i lanes) { lastGroup<true>(index, lanes); }
    template <bool ByLane = false>
    [[gnu::always_inline]] void lastGroup(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, z_, lanes);
        // A group with no passing lane is skipped in every flavour: its map
        // reads would be most of its work.
        if (anyLane(t.pass)) {
            const __m128i at = _mm_and_si128(unwrappedTexelAddresses(u_, v_),
                                             _mm_and_si128(t.pass, _mm_set1_epi32(int32_t(MapIndexMask))));
            const __m128i pixels = shadeFour(fetchFour(texture_, at), colour01_, colour23_);
            if constexpr (ByLane) storeGroupLanes(target_, index, z_, pixels, t);
            else storeGroup(target_, index, z_, pixels, t);
        }
    }

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const __m128i place = _mm_add_epi32(place_, mulLanes(placeStep_, i));
        const int32_t z = _mm_cvtsi128_si32(place);
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const __m128i colour = _mm_add_epi32(colour_, mulLanes(colourStep_, i));
            const uint32_t texel = texture_[texelAddress(laneValue<1>(place), laneValue<2>(place))];
            target_.frame[index] =
                uint32_t(_mm_cvtsi128_si32(shadeFour(_mm_cvtsi32_si128(int32_t(texel)), lowWords(colour, colour), colour)));
        }
    }

private:
    const RasterTarget& target_;
    const uint32_t* texture_;
    __m128i place_, colour_, placeStep_, colourStep_;
    __m128i z_, u_, v_, colour01_, colour23_;
    __m128i dz_, du_, dv_, dColour_;
};

// The span between ends a and b on row y, each as (place, colour) vectors.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void gouraudTextureSpan(const RasterTarget& target, int y, int xA, int xB, __m128i aPlace, __m128i aColour,
                                                      __m128i bPlace, __m128i bColour, const uint32_t* texture,
                                                      SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(aPlace, bPlace), std::swap(aColour, bColour);
    // Six steps over one width: one reciprocal serves them all.
    const ExactDivisor w = exactDivisor(s.width);
    const __m128i placeStep = exactQuotients(_mm_sub_epi32(bPlace, aPlace), w);
    const __m128i colourStep = exactQuotients(_mm_sub_epi32(bColour, aColour), w);
    const __m128i place = s.skipped == 0 ? aPlace : _mm_add_epi32(aPlace, mulLanes(placeStep, s.skipped));
    const __m128i colour = s.skipped == 0 ? aColour : _mm_add_epi32(aColour, mulLanes(colourStep, s.skipped));
    GouraudTextureKernel kernel(target, place, colour, placeStep, colourStep, texture);
    kernel.steps();
    fillSpanGroupsLaneTail<RowsInside, RowsShared>(kernel, s, path);
}

}  // namespace

void fillGouraudTextureSpan(RasterTarget target, int y, int xA, int xB, GouraudTextureSpanEnd a, GouraudTextureSpanEnd b,
                            const uint32_t* texture, SpanPath path) {
    gouraudTextureSpan(target, y, xA, xB, _mm_setr_epi32(a.depth, a.u, a.v, 0), _mm_setr_epi32(a.blue, a.green, a.red, 0),
                       _mm_setr_epi32(b.depth, b.u, b.v, 0), _mm_setr_epi32(b.blue, b.green, b.red, 0), texture, path);
}

void drawGouraudTextureTriangle(RasterTarget target, GouraudTextureCorner a, GouraudTextureCorner b, GouraudTextureCorner c,
                                const uint32_t* texture) {
    using Edges = GouraudTextureEdges;
    scanTriangleRows<Edges>(target.rows, 
        cornerInside(a.xy) && cornerInside(b.xy) && cornerInside(c.xy), Edges::vertex(a), Edges::vertex(b),
        Edges::vertex(c), [&target, texture](auto inside, auto shared, int y, int xA, int xB, const Edges::Edge& ea, const Edges::Edge& eb) {
            gouraudTextureSpan<inside, shared>(target, y, xA, xB, ea.place, ea.colour, eb.place, eb.colour, texture,
                                               SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
