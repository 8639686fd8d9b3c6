#include "multilayer/gouraud_texture.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/modulate.h"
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

// Texel indices and colours of four adjacent pixels, lane k for pixel k,
// worked out together before the pixels are filled one at a time (no map is
// read): the wrapped index of (u / 256, v / 256), and the integer parts of
// the channels as the 16-bit lanes blue, green, red, 0.
struct alignas(16) ShadeAddresses {
    uint32_t texel[4];
    uint64_t colour[4];

    void set(__m128i u, __m128i v, __m128i blue, __m128i green, __m128i red) {
        _mm_store_si128(reinterpret_cast<__m128i*>(texel), texelAddresses(u, v));
        const __m128i low16 = _mm_set1_epi32(0xFFFF);
        const __m128i blueGreen = _mm_or_si128(_mm_and_si128(_mm_srai_epi32(blue, 8), low16),
                                               _mm_slli_epi32(_mm_srai_epi32(green, 8), 16));
        const __m128i red0 = _mm_and_si128(_mm_srai_epi32(red, 8), low16);
        _mm_store_si128(reinterpret_cast<__m128i*>(colour), _mm_unpacklo_epi32(blueGreen, red0));
        _mm_store_si128(reinterpret_cast<__m128i*>(colour + 2), _mm_unpackhi_epi32(blueGreen, red0));
    }
    __m128i colourOf(int k) const { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colour + k)); }
};

// The span between ends a and b on row y, each as (place, colour) vectors.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void gouraudTextureSpan(const RasterTarget& target, int y, int xA, int xB, __m128i aPlace, __m128i aColour,
                                                      __m128i bPlace, __m128i bColour, const uint32_t* texture) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(aPlace, bPlace), std::swap(aColour, bColour);
    // Six steps over one width: one reciprocal serves them all.
    const ExactDivisor w = exactDivisor(s.width);
    const __m128i placeStep = exactQuotients(_mm_sub_epi32(bPlace, aPlace), w);
    const __m128i colourStep = exactQuotients(_mm_sub_epi32(bColour, aColour), w);
    const __m128i place = _mm_add_epi32(aPlace, mulLanes(placeStep, s.skipped));
    const __m128i colour = _mm_add_epi32(aColour, mulLanes(colourStep, s.skipped));
    __m128i u = laneRamp(broadcastLane<1>(place), broadcastLane<1>(placeStep));
    __m128i v = laneRamp(broadcastLane<2>(place), broadcastLane<2>(placeStep));
    __m128i blue = laneRamp(broadcastLane<0>(colour), broadcastLane<0>(colourStep));
    __m128i green = laneRamp(broadcastLane<1>(colour), broadcastLane<1>(colourStep));
    __m128i red = laneRamp(broadcastLane<2>(colour), broadcastLane<2>(colourStep));
    const __m128i placeGroup = _mm_slli_epi32(placeStep, 2), colourGroup = _mm_slli_epi32(colourStep, 2);
    const __m128i du = broadcastLane<1>(placeGroup), dv = broadcastLane<2>(placeGroup);
    const __m128i db = broadcastLane<0>(colourGroup), dg = broadcastLane<1>(colourGroup);
    const __m128i dr = broadcastLane<2>(colourGroup);
    const int32_t dz = _mm_cvtsi128_si32(placeStep);
    int32_t z = _mm_cvtsi128_si32(place);
    uint32_t index = uint32_t(s.first);
    ShadeAddresses at;
    for (int32_t remaining = s.count; remaining > 0; remaining -= 4) {
        at.set(u, v, blue, green, red);
        u = _mm_add_epi32(u, du), v = _mm_add_epi32(v, dv);
        blue = _mm_add_epi32(blue, db), green = _mm_add_epi32(green, dg), red = _mm_add_epi32(red, dr);
        const int n = remaining < 4 ? int(remaining) : 4;
        for (int k = 0; k < n; ++k, ++index) {
            if (z < int32_t(target.depth[index])) {
                target.depth[index] = uint32_t(z);
                target.frame[index] = shadeTexel(texture[at.texel[k]], at.colourOf(k));
            }
            z = wrapAdd(z, dz);
        }
    }
}

}  // namespace

void fillGouraudTextureSpan(RasterTarget target, int y, int xA, int xB, GouraudTextureSpanEnd a, GouraudTextureSpanEnd b,
                            const uint32_t* texture) {
    gouraudTextureSpan(target, y, xA, xB, _mm_setr_epi32(a.depth, a.u, a.v, 0), _mm_setr_epi32(a.blue, a.green, a.red, 0),
                       _mm_setr_epi32(b.depth, b.u, b.v, 0), _mm_setr_epi32(b.blue, b.green, b.red, 0), texture);
}

void drawGouraudTextureTriangle(RasterTarget target, GouraudTextureCorner a, GouraudTextureCorner b, GouraudTextureCorner c,
                                const uint32_t* texture) {
    using Edges = GouraudTextureEdges;
    scanTriangleRows<Edges>(target.rows, 
        cornerInside(a.xy) && cornerInside(b.xy) && cornerInside(c.xy), Edges::vertex(a), Edges::vertex(b),
        Edges::vertex(c), [&target, texture](auto inside, auto shared, int y, int xA, int xB, const Edges::Edge& ea, const Edges::Edge& eb) {
            gouraudTextureSpan<inside, shared>(target, y, xA, xB, ea.place, ea.colour, eb.place, eb.colour, texture);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
