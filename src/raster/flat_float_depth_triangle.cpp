// Mode 10: the triangle walk with one float attribute, the depth. Slopes are
// quotients in double rounded once to float; accumulators grow by float sums.
#include "raster/flat_float_depth_triangle.h"

#include <bit>
#include <emmintrin.h>

#include "raster/eight_lane_depths.h"
#include "raster/span_groups.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"
#include "simd/select_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

struct FloatDepthEdges {
    struct Vertex {
        int16_t x, y;
        float z;
    };
    struct Edge {
        int32_t x;
        float z;
    };
    static Edge start(const Vertex& v) { return Edge{int32_t(v.x) * 256, v.z}; }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        return Edge{fixedEdgeStep(from.x, to.x, exactDivisor(dy)),
                    float((double(to.z) - double(from.z)) / double(dy))};
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.z = acc.z + s.z;
    }
};

// This library's std::bit_cast, or the compiler's own where the WebAssembly
// build's library has none.
#if defined(__EMSCRIPTEN__)
template <class To, class From>
constexpr To bitsAs(const From& from) { return __builtin_bit_cast(To, from); }
#else
template <class To, class From>
constexpr To bitsAs(const From& from) { return std::bit_cast<To>(from); }
#endif

inline void plotFloat(const RasterTarget& target, uint32_t index, float z, uint32_t colour) {
    const float stored = bitsAs<float>(target.depth[index]);
    if (z < stored) {
        target.depth[index] = bitsAs<uint32_t>(z);
        target.frame[index] = colour;
    }
}

// Stored depths as floats and back: their bits moved as integers and cast in
// the register, so that no float pointer reaches the 32-bit surfaces.
inline __m128 loadFloats(const uint32_t* p) {
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
inline void storeFloats(uint32_t* p, __m128 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}

// Lane k of a group starts at z + k * dz, product and sum each in float.
inline float laneStart(float z, float dz, int k) { return z + float(k) * dz; }

// Full groups of four: the depth test, and the stores of the groups where a
// lane passed. What follows them takes the lanes of the group that would
// follow as they are.
struct FourLaneDepths {
    static constexpr int32_t Width = 4;

    struct Rest {
        __m128 lanes;

        __m128 firstFour() const { return lanes; }
        __m128 nextFour() const { return lanes; }  // unused: at most three pixels follow
        // plot(k, depth) for the pixels k = 0 .. count-1.
        template <class Plot>
        [[gnu::always_inline]] void each(int32_t count, Plot&& plot) const {
            alignas(16) float rest[4];
            _mm_store_ps(rest, lanes);
            for (int32_t k = 0; k < count; ++k) plot(k, rest[k]);
        }
    };

    // Draws `groups` full groups from pixel `index` on; the vector product
    // and sum of the lane starts round each lane as laneStart does.
    [[gnu::always_inline]] static Rest drawGroups(const RasterTarget& target, uint32_t index, int32_t groups, float z,
                                                  float dz, uint32_t colour) {
        __m128 lanes = _mm_add_ps(_mm_set1_ps(z), _mm_mul_ps(_mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), _mm_set1_ps(dz)));
        const __m128 step = _mm_set1_ps(4.0f * dz);
        const __m128i colours = _mm_set1_epi32(int32_t(colour));
        for (int32_t g = 0; g < groups; ++g, index += 4) {
            const __m128 pass = _mm_cmplt_ps(lanes, loadFloats(&target.depth[index]));
            if (anyLane(pass)) {
                storeMasked(&target.depth[index], lanes, pass);
                storeMasked(&target.frame[index], colours, _mm_castps_si128(pass));
            }
            lanes = _mm_add_ps(lanes, step);
        }
        return Rest{lanes};
    }

    // The rest as the pixel-by-pixel path leaves it: its Width scalar lanes.
    static Rest restOf(const float* lanes, float) { return Rest{_mm_loadu_ps(lanes)}; }
};

// AVX draws groups of eight whose rest is a chain from lane 0.
#if VEDRIK_HAS_AVX
using DepthLanes = EightLaneDepths;
#else
using DepthLanes = FourLaneDepths;
#endif
constexpr int32_t GroupWidth = DepthLanes::Width;

// Depth test and stores of four pixels of which only the lanes in `lanes`
// take part: the old values of both surfaces are read, the passing lanes
// blended in and all four written back, with no branch on the test.
inline void storeMaskedGroup(const RasterTarget& target, uint32_t index, __m128 depths, __m128i colours,
                             __m128i lanes) {
    uint32_t* depth = &target.depth[index];
    uint32_t* frame = &target.frame[index];
    const __m128 stored = loadFloats(depth);
    const __m128i pass = _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(depths, stored)), lanes);
    storeFloats(depth, _mm_castsi128_ps(selectLanes(pass, _mm_castps_si128(depths), _mm_castps_si128(stored))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame),
                     selectLanes(pass, colours, _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame))));
}

// Full groups, then the rest: where masked groups are drawn (SSE4.1 and AVX)
// one masked group of four, or two in AVX, when they stay in the span's row;
// else pixel by pixel.
template <bool RowsInside, bool RowsShared>
[[gnu::always_inline]] inline void fillGroups(const RasterTarget& target, const SpanExtent& s, float z, float dz,
                                              uint32_t colour) {
    const int32_t groups = s.count / GroupWidth;
    const DepthLanes::Rest rest = DepthLanes::drawGroups(target, uint32_t(s.first), groups, z, dz, colour);
    const uint32_t index = uint32_t(s.first + groups * GroupWidth);
    const int32_t left = s.count - groups * GroupWidth;
    if (MaskedLastGroup && left > 0 && groupInRow<RowsInside, RowsShared, GroupWidth>(s, groups * GroupWidth)) {
        const __m128i colours = _mm_set1_epi32(int32_t(colour));
        storeMaskedGroup(target, index, rest.firstFour(), colours, firstLanes(left < 4 ? left : 4));
        if constexpr (GroupWidth > 4) {
            if (left > 4) storeMaskedGroup(target, index + 4, rest.nextFour(), colours, firstLanes(left - 4));
        }
        return;
    }
    rest.each(left,
              [&target, index, colour](int32_t k, float d) { plotFloat(target, index + uint32_t(k), d, colour); });
}

// The same depths pixel by pixel: GroupWidth scalar lanes advanced like the
// vector ones, then the rest as the groups leave it.
void fillSingles(RasterTarget target, const SpanExtent& s, float z, float dz, uint32_t colour) {
    float lanes[GroupWidth];
    for (int k = 0; k < GroupWidth; ++k) lanes[k] = laneStart(z, dz, k);
    const float step = float(GroupWidth) * dz;
    const int32_t grouped = s.count / GroupWidth * GroupWidth;
    uint32_t index = uint32_t(s.first);
    for (int32_t i = 0; i < grouped; ++i, ++index) {
        const int k = i % GroupWidth;
        plotFloat(target, index, lanes[k], colour);
        lanes[k] = lanes[k] + step;
    }
    DepthLanes::restOf(lanes, dz).each(s.count - grouped, [&target, index, colour](int32_t k, float d) {
        plotFloat(target, index + uint32_t(k), d, colour);
    });
}

// The span routine's body, inlined into the triangle walk.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void flatSpanFloatDepth(const RasterTarget& target, int y, int xA, int xB, float zA, float zB,
                                                      uint32_t colour, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    orderEnds(s.swapped, zA, zB);
    const float dz = float((double(zB) - double(zA)) / double(s.width));
    const float z = s.skipped ? float(double(zA) + double(dz) * double(s.skipped)) : zA;
    if (path == SpanPath::Groups)
        fillGroups<RowsInside, RowsShared>(target, s, z, dz, colour);
    else
        fillSingles(target, s, z, dz, colour);
}

}  // namespace

void fillFlatSpanFloatDepth(RasterTarget target, int y, int xA, int xB, float zA, float zB, uint32_t colour,
                            SpanPath path) {
    flatSpanFloatDepth(target, y, xA, xB, zA, zB, colour, path);
}

void drawFlatTriangleFloatDepth(RasterTarget target, PackedXY a, PackedXY b, PackedXY c, float za, float zb, float zc,
                                uint32_t colour) {
    scanTriangleRows<FloatDepthEdges>(target.rows, 
        cornerInside(a) && cornerInside(b) && cornerInside(c), FloatDepthEdges::Vertex{packedX(a), packedY(a), za},
        FloatDepthEdges::Vertex{packedX(b), packedY(b), zb}, FloatDepthEdges::Vertex{packedX(c), packedY(c), zc},
        [&target, colour](auto inside, auto shared, int y, int xA, int xB, const FloatDepthEdges::Edge& ea, const FloatDepthEdges::Edge& eb) {
            flatSpanFloatDepth<inside, shared>(target, y, xA, xB, ea.z, eb.z, colour, SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
