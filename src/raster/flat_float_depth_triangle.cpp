// Mode 10: the triangle walk with one float attribute, the depth. Slopes are
// quotients in double rounded once to float; accumulators grow by float sums.
#include "raster/flat_float_depth_triangle.h"

#include <bit>
#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include "raster/span_groups.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"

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

inline void plotFloat(const RasterTarget& target, uint32_t index, float z, uint32_t colour) {
    const float stored = std::bit_cast<float>(target.depth[index]);
    if (z < stored) {
        target.depth[index] = std::bit_cast<uint32_t>(z);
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

#if VEDRIK_HAS_AVX
constexpr int32_t GroupWidth = 8;
#else
constexpr int32_t GroupWidth = 4;
#endif

// Lane k of a group starts at z + k * dz, product and sum each in float.
inline float laneStart(float z, float dz, int k) { return z + float(k) * dz; }

// The same for four lanes at once: the vector product and sum round each
// lane as the scalar ones do.
inline __m128 laneStarts(float z, float dz) {
    return _mm_add_ps(_mm_set1_ps(z), _mm_mul_ps(_mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), _mm_set1_ps(dz)));
}
#if VEDRIK_HAS_AVX
inline __m256 laneStarts8(float z, float dz) {
    return _mm256_add_ps(_mm256_set1_ps(z), _mm256_mul_ps(_mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f),
                                                          _mm256_set1_ps(dz)));
}
#endif

#if VEDRIK_HAS_SSE41
// Depth test and stores of four pixels of which only the lanes in `lanes`
// take part: the old values of both surfaces are read, the passing lanes
// blended in and all four written back, with no branch on the test.
inline void storeMaskedGroup(const RasterTarget& target, uint32_t index, __m128 depths, __m128i colours, __m128i lanes) {
    uint32_t* depth = &target.depth[index];
    uint32_t* frame = &target.frame[index];
    const __m128 stored = loadFloats(depth);
    const __m128 pass = _mm_and_ps(_mm_cmplt_ps(depths, stored), _mm_castsi128_ps(lanes));
    storeFloats(depth, _mm_blendv_ps(stored, depths, pass));
    storeFloats(frame, _mm_blendv_ps(loadFloats(frame), _mm_castsi128_ps(colours), pass));
}
#endif

template <Reach R>
[[gnu::always_inline]] inline void fillGroups(const RasterTarget& target, const SpanExtent& s, float z, float dz, uint32_t colour) {
    const int32_t groups = s.count / GroupWidth;
    uint32_t index = uint32_t(s.first);
#if VEDRIK_HAS_AVX
    // Lane 0 of the group after the last full one: where the rest start.
    float r = laneStart(z, dz, 0);
    if (groups > 0) {
        // Spans of fewer than eight pixels, most of them on small faces,
        // have no full group and need no eight lanes.
        __m256 lanes = laneStarts8(z, dz);
        const __m256 step = _mm256_set1_ps(8.0f * dz);
        const __m256i colours = _mm256_set1_epi32(int32_t(colour));
        for (int32_t g = 0; g < groups; ++g, index += 8) {
            const __m256 stored =
                _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&target.depth[index])));
            const __m256 pass = _mm256_cmp_ps(lanes, stored, _CMP_LT_OQ);
            if (_mm256_movemask_ps(pass) != 0) {
                storeMasked8(&target.depth[index], lanes, pass);
                storeMasked8(&target.frame[index], colours, pass);
            }
            lanes = _mm256_add_ps(lanes, step);
        }
        r = _mm256_cvtss_f32(lanes);
    }
    // The rest start from lane 0 of the group that would follow, each further
    // pixel adding dz: one or two masked groups of four where they stay in
    // the span's row.
    const int32_t rest = s.count - groups * 8;
    if (rest > 0 && groupInRow<8>(s, groups * 8)) {
        const __m128i colours4 = _mm_set1_epi32(int32_t(colour));
        const float r1 = r + dz, r2 = r1 + dz, r3 = r2 + dz;
        storeMaskedGroup(target, index, _mm_setr_ps(r, r1, r2, r3), colours4, firstLanes(rest < 4 ? rest : 4));
        if (rest > 4) {
            const float r4 = r3 + dz, r5 = r4 + dz, r6 = r5 + dz;
            storeMaskedGroup(target, index + 4, _mm_setr_ps(r4, r5, r6, r6 + dz), colours4, firstLanes(rest - 4));
        }
        return;
    }
    for (int32_t i = 0; i < rest; ++i, ++index, r = r + dz) plotFloat(target, index, r, colour);
#else
    __m128 lanes = laneStarts(z, dz);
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
    // The rest take lanes 0, 1, 2 of the group that would follow: in SSE4.1
    // one masked group where it stays in the span's row.
#if VEDRIK_HAS_SSE41
    const int32_t left = s.count - groups * 4;
    if (left > 0 && groupInRow(s, groups * 4)) {
        storeMaskedGroup(target, index, lanes, colours, firstLanes(left));
        return;
    }
#endif
    alignas(16) float rest[4];
    _mm_store_ps(rest, lanes);
    for (int32_t i = groups * 4, k = 0; i < s.count; ++i, ++index, ++k) plotFloat(target, index, rest[k], colour);
#endif
}

// The same depths pixel by pixel: GroupWidth scalar lanes advanced like the
// vector ones, then the rest as above.
void fillSingles(RasterTarget target, const SpanExtent& s, float z, float dz, uint32_t colour) {
    float lanes[GroupWidth];
    for (int k = 0; k < GroupWidth; ++k) lanes[k] = laneStart(z, dz, k);
    const float step = float(GroupWidth) * dz;
    const int32_t grouped = s.count / GroupWidth * GroupWidth;
    uint32_t index = uint32_t(s.first);
    int32_t i = 0;
    for (; i < grouped; ++i, ++index) {
        const int k = i % GroupWidth;
        plotFloat(target, index, lanes[k], colour);
        lanes[k] = lanes[k] + step;
    }
#if VEDRIK_HAS_AVX
    for (float rest = lanes[0]; i < s.count; ++i, ++index, rest = rest + dz)
        plotFloat(target, index, rest, colour);
#else
    for (int k = 0; i < s.count; ++i, ++index, ++k) plotFloat(target, index, lanes[k], colour);
#endif
}

// The span routine's body, inlined into the triangle walk.
template <Reach R = Reach::Anywhere>
[[gnu::always_inline]] inline void flatSpanFloatDepth(const RasterTarget& target, int y, int xA, int xB, float zA, float zB,
                                                      uint32_t colour, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<R>(y, xA, xB, s)) return;
    orderEnds(s.swapped, zA, zB);
    const float dz = float((double(zB) - double(zA)) / double(s.width));
    const float z = s.skipped ? float(double(zA) + double(dz) * double(s.skipped)) : zA;
    if (path == SpanPath::Groups)
        fillGroups<R>(target, s, z, dz, colour);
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
    scanTriangleReaching<FloatDepthEdges>(target.rows, 
        cornerInside(a) && cornerInside(b) && cornerInside(c), FloatDepthEdges::Vertex{packedX(a), packedY(a), za},
        FloatDepthEdges::Vertex{packedX(b), packedY(b), zb}, FloatDepthEdges::Vertex{packedX(c), packedY(c), zc},
        [&target, colour](auto reach, int y, int xA, int xB, const FloatDepthEdges::Edge& ea, const FloatDepthEdges::Edge& eb) {
            flatSpanFloatDepth<reach>(target, y, xA, xB, ea.z, eb.z, colour, SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
