#pragma once
// AVX's full groups of mode 10's span: eight float depths to a group, one
// compare and at most two masked stores per group. What follows the last
// full group continues from its lane 0 alone, each further pixel adding dz
// (see Rest), so these pixels round differently from those of the four-lane
// groups of the other flavours, which keep all four lanes.
#include "flavour.h"

#if VEDRIK_HAS_AVX
#include <immintrin.h>

#include <cstdint>

#include "core/raster_target.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct EightLaneDepths {
    static constexpr int32_t Width = 8;

    // What follows the full groups: lane 0 of the group that would follow,
    // each further pixel dz more than the one before.
    struct Rest {
        float first, dz;

        // Pixels 0 to 3 and 4 to 7 after the full groups.
        __m128 firstFour() const {
            const float r1 = first + dz, r2 = r1 + dz, r3 = r2 + dz;
            return _mm_setr_ps(first, r1, r2, r3);
        }
        __m128 nextFour() const {
            const float r3 = ((first + dz) + dz) + dz;
            const float r4 = r3 + dz, r5 = r4 + dz, r6 = r5 + dz;
            return _mm_setr_ps(r4, r5, r6, r6 + dz);
        }
        // plot(k, depth) for the pixels k = 0 .. count-1.
        template <class Plot>
        [[gnu::always_inline]] void each(int32_t count, Plot&& plot) const {
            float d = first;
            for (int32_t k = 0; k < count; ++k, d = d + dz) plot(k, d);
        }
    };

    // Draws `groups` full groups from pixel `index` on; lane k of the first
    // starts at z + k * dz, product and sum each in float.
    [[gnu::always_inline]] static Rest drawGroups(const RasterTarget& target, uint32_t index, int32_t groups, float z,
                                                  float dz, uint32_t colour) {
        // Spans of fewer than eight pixels, most of them on small faces, have
        // no full group and need no eight lanes.
        if (groups == 0) return Rest{z + 0.0f * dz, dz};
        __m256 lanes = _mm256_add_ps(
            _mm256_set1_ps(z), _mm256_mul_ps(_mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f),
                                             _mm256_set1_ps(dz)));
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
        return Rest{_mm256_cvtss_f32(lanes), dz};
    }

    // The rest as the pixel-by-pixel path leaves it: from its Width scalar
    // lanes of the group that would follow.
    static Rest restOf(const float* lanes, float dz) { return Rest{lanes[0], dz}; }
};

}  // namespace vedrik::VEDRIK_FLAVOUR

#endif
