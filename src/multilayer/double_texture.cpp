#include "multilayer/double_texture.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <utility>

#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

inline uint32_t mapIndex(int32_t column, int32_t row) {
    return (uint32_t(row >> 8) * MapSize + uint32_t(column >> 8)) & MapIndexMask;
}

// Four wrapped map indices from four lanes of 24.8 columns and rows.
inline __m128i mapIndices(__m128i columns, __m128i rows) {
    return _mm_and_si128(_mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(rows, 8), 9), _mm_srai_epi32(columns, 8)),
                         _mm_set1_epi32(int32_t(MapIndexMask)));
}

// The four texels of a map at four indices.
inline __m128i fetchFour(const uint32_t* map, __m128i indices) {
#if VEDRIK_HAS_SSE41
    __m128i t = _mm_cvtsi32_si128(int32_t(map[_mm_cvtsi128_si32(indices)]));
    t = _mm_insert_epi32(t, int32_t(map[_mm_extract_epi32(indices, 1)]), 1);
    t = _mm_insert_epi32(t, int32_t(map[_mm_extract_epi32(indices, 2)]), 2);
    return _mm_insert_epi32(t, int32_t(map[_mm_extract_epi32(indices, 3)]), 3);
#else
    alignas(16) uint32_t index[4];
    alignas(16) uint32_t texel[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), indices);
    for (int k = 0; k < 4; ++k) texel[k] = map[index[k]];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(texel));
#endif
}

inline __m128i loadFour(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Writes the lanes of value whose mask lanes are all ones.
inline void storeFourMasked(void* p, __m128i value, __m128i mask) {
#if VEDRIK_HAS_SSE41
    _mm_storeu_si128(static_cast<__m128i*>(p), _mm_blendv_epi8(loadFour(p), value, mask));
#else
    _mm_maskmoveu_si128(value, mask, static_cast<char*>(p));
#endif
}

}  // namespace

void fillDoubleTextureSpan(int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                           const uint32_t* texture) {
    if (y < 0 || y >= FrameHeight || xA == xB) return;
    if (xA > xB) {
        std::swap(xA, xB);
        std::swap(a, b);
    }
    if (xA >= FrameWidth || xB <= 0) return;
    const int w = xB - xA;
    alignas(16) int32_t step[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(step),
                    roundedSpanSteps(_mm_setr_epi32(b.u - a.u, b.v - a.v, b.ex - a.ex, b.ey - a.ey), w));
    const int32_t dz = (b.depth - a.depth) / w;
    int32_t u = a.u, v = a.v, ex = a.ex, ey = a.ey, z = a.depth;
    if (xA < 0) {
        const int32_t n = -xA;
        u += step[0] * n, v += step[1] * n, ex += step[2] * n, ey += step[3] * n, z += dz * n;
        xA = 0;
    }
    if (xB > FrameWidth) xB = FrameWidth;
    uint32_t* pixels = FrameBuffer + y * FrameWidth;
    int32_t* depths = reinterpret_cast<int32_t*>(DepthBuffer) + y * FrameWidth;

    // Groups of four: lane k carries the values of pixel x + k.
    int x = xA;
    const int groups = (xB - xA) / 4;
    if (groups > 0) {
        auto lanes = [](int32_t start, int32_t d) { return _mm_setr_epi32(start, start + d, start + 2 * d, start + 3 * d); };
        __m128i ul = lanes(u, step[0]), vl = lanes(v, step[1]), exl = lanes(ex, step[2]), eyl = lanes(ey, step[3]);
        __m128i zl = lanes(z, dz);
        const __m128i du4 = _mm_set1_epi32(4 * step[0]), dv4 = _mm_set1_epi32(4 * step[1]);
        const __m128i dex4 = _mm_set1_epi32(4 * step[2]), dey4 = _mm_set1_epi32(4 * step[3]);
        const __m128i dz4 = _mm_set1_epi32(4 * dz);
        for (int g = 0; g < groups; ++g, x += 4) {
            const __m128i pass = _mm_cmpgt_epi32(loadFour(depths + x), zl);
            if (_mm_movemask_epi8(pass) != 0) {
                storeFourMasked(depths + x, zl, pass);
                const __m128i t = fetchFour(texture, mapIndices(ul, vl));
                const __m128i e = fetchFour(lightMap, mapIndices(exl, eyl));
                storeFourMasked(pixels + x, modulateFour(t, e), pass);
            }
            ul = _mm_add_epi32(ul, du4), vl = _mm_add_epi32(vl, dv4);
            exl = _mm_add_epi32(exl, dex4), eyl = _mm_add_epi32(eyl, dey4);
            zl = _mm_add_epi32(zl, dz4);
        }
        const int32_t n = 4 * groups;
        u += step[0] * n, v += step[1] * n, ex += step[2] * n, ey += step[3] * n, z += dz * n;
    }
    // The remaining pixels one at a time, with the same results.
    for (; x < xB; ++x) {
        if (z < depths[x]) {
            depths[x] = z;
            pixels[x] = modulateOne(texture[mapIndex(u, v)], lightMap[mapIndex(ex, ey)]);
        }
        u += step[0], v += step[1], ex += step[2], ey += step[3], z += dz;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
