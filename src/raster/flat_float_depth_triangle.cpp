// Mode 10: the triangle walk with one float attribute, the depth. Slopes are
// quotients in double rounded once to float; accumulators grow by float sums.
#include "raster/flat_float_depth_triangle.h"

#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include "pipeline/surfaces.h"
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

inline void plotFloat(uint32_t index, float z, uint32_t colour) {
    const float stored = reinterpret_cast<const float*>(DepthBuffer)[index];
    if (z < stored) {
        reinterpret_cast<float*>(DepthBuffer)[index] = z;
        FrameBuffer[index] = colour;
    }
}

#if VEDRIK_HAS_AVX
constexpr int32_t GroupWidth = 8;
#else
constexpr int32_t GroupWidth = 4;
#endif

// Lane k of a group starts at z + k * dz, product and sum each in float.
inline float laneStart(float z, float dz, int k) { return z + float(k) * dz; }

void fillGroups(const SpanExtent& s, float z, float dz, uint32_t colour) {
    const int32_t groups = s.count / GroupWidth;
    uint32_t index = uint32_t(s.first);
#if VEDRIK_HAS_AVX
    __m256 lanes = _mm256_setr_ps(laneStart(z, dz, 0), laneStart(z, dz, 1), laneStart(z, dz, 2),
                                  laneStart(z, dz, 3), laneStart(z, dz, 4), laneStart(z, dz, 5),
                                  laneStart(z, dz, 6), laneStart(z, dz, 7));
    const __m256 step = _mm256_set1_ps(8.0f * dz);
    const __m256i colours = _mm256_set1_epi32(int32_t(colour));
    for (int32_t g = 0; g < groups; ++g, index += 8) {
        float* depth = reinterpret_cast<float*>(DepthBuffer + index);
        const __m256 pass = _mm256_cmp_ps(lanes, _mm256_loadu_ps(depth), _CMP_LT_OQ);
        if (_mm256_movemask_ps(pass) != 0) {
            storeMasked8(DepthBuffer + index, lanes, pass);
            storeMasked8(FrameBuffer + index, colours, pass);
        }
        lanes = _mm256_add_ps(lanes, step);
    }
    // The rest start from lane 0 of the group that would follow, each further
    // pixel adding dz.
    float rest = _mm256_cvtss_f32(lanes);
    for (int32_t i = groups * 8; i < s.count; ++i, ++index, rest = rest + dz)
        plotFloat(index, rest, colour);
#else
    __m128 lanes = _mm_setr_ps(laneStart(z, dz, 0), laneStart(z, dz, 1), laneStart(z, dz, 2),
                               laneStart(z, dz, 3));
    const __m128 step = _mm_set1_ps(4.0f * dz);
    const __m128i colours = _mm_set1_epi32(int32_t(colour));
    for (int32_t g = 0; g < groups; ++g, index += 4) {
        const __m128 pass = depthPasses(lanes, DepthBuffer + index);
        if (anyLane(pass)) {
            storeMasked(DepthBuffer + index, lanes, pass);
            storeMasked(FrameBuffer + index, colours, _mm_castps_si128(pass));
        }
        lanes = _mm_add_ps(lanes, step);
    }
    // The rest take lanes 0, 1, 2 of the group that would follow.
    alignas(16) float rest[4];
    _mm_store_ps(rest, lanes);
    for (int32_t i = groups * 4, k = 0; i < s.count; ++i, ++index, ++k) plotFloat(index, rest[k], colour);
#endif
}

// The same depths pixel by pixel: GroupWidth scalar lanes advanced like the
// vector ones, then the rest as above.
void fillSingles(const SpanExtent& s, float z, float dz, uint32_t colour) {
    float lanes[GroupWidth];
    for (int k = 0; k < GroupWidth; ++k) lanes[k] = laneStart(z, dz, k);
    const float step = float(GroupWidth) * dz;
    const int32_t grouped = s.count / GroupWidth * GroupWidth;
    uint32_t index = uint32_t(s.first);
    int32_t i = 0;
    for (; i < grouped; ++i, ++index) {
        const int k = i % GroupWidth;
        plotFloat(index, lanes[k], colour);
        lanes[k] = lanes[k] + step;
    }
#if VEDRIK_HAS_AVX
    for (float rest = lanes[0]; i < s.count; ++i, ++index, rest = rest + dz)
        plotFloat(index, rest, colour);
#else
    for (int k = 0; i < s.count; ++i, ++index, ++k) plotFloat(index, lanes[k], colour);
#endif
}

}  // namespace

void fillFlatSpanFloatDepth(int y, int xA, int xB, float zA, float zB, uint32_t colour,
                            SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, zA, zB);
    const float dz = float((double(zB) - double(zA)) / double(s.width));
    const float z = s.skipped ? float(double(zA) + double(dz) * double(s.skipped)) : zA;
    if (path == SpanPath::Groups)
        fillGroups(s, z, dz, colour);
    else
        fillSingles(s, z, dz, colour);
}

void drawFlatTriangleFloatDepth(PackedXY a, PackedXY b, PackedXY c, float za, float zb, float zc,
                                uint32_t colour) {
    scanTriangle<FloatDepthEdges>(
        FloatDepthEdges::Vertex{packedX(a), packedY(a), za},
        FloatDepthEdges::Vertex{packedX(b), packedY(b), zb},
        FloatDepthEdges::Vertex{packedX(c), packedY(c), zc},
        [colour](int y, int xA, int xB, const FloatDepthEdges::Edge& ea,
                 const FloatDepthEdges::Edge& eb) {
            fillFlatSpanFloatDepth(y, xA, xB, ea.z, eb.z, colour);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
