#pragma once
// Runs a span kernel in groups of four pixels: full groups while more than
// four pixels remain, then (SSE4.1, AVX) the last one to four pixels as one
// group whose lanes past the span's end are masked off. Short spans, the
// common case on small faces, so take one group with one depth test instead
// of a pixel-by-pixel loop whose depth branches the processor cannot predict.
// SSE2 and SSE3 do the pixels after the full groups one at a time: the
// byte-masked store that a partly filled group takes there costs more than
// the single pixels.
//
// Groups stay four pixels wide in the AVX flavour: AVX without AVX2 has no
// 256-bit integer compare, addition or blend, and the integer modes' depth
// test, lanes and texel addresses are integer work; only mode 10's float
// depths take eight lanes there (eight_lane_depths.h).
//
// The kernel provides
//   void group(uint32_t index, __m128i lanes)  pixels index .. index+3, of
//                                              which only the lanes whose
//                                              mask is all ones may change;
//                                              then advances by one group
//   void single(uint32_t index, int32_t i)     pixel number i of the span
// and both give pixel i the values left + i * step. The helpers below do a
// group's depth test and stores.
//
// A masked group reads the depths of all four pixels and, in the flavours
// that blend, writes all four back; the lanes past the span keep what they
// held. A group that would reach past the end of its row (into another
// worker's row, or past the end of the surfaces) is done one pixel at a time
// instead (groupInRow).
#include <emmintrin.h>

#include <cstdint>

#include "core/raster_target.h"
#include "core/surface_layout.h"
#include "flavour.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"
#include "simd/select_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The depth test of a four-pixel group at `index` of the target: `pass` is all ones in the
// lanes whose mask in `lanes` is set and whose depth is below the stored one.
struct GroupTest {
    __m128i stored;  // the four stored depths
    __m128i pass;
};
inline GroupTest testGroup(const RasterTarget& target, uint32_t index, __m128i depths, __m128i lanes) {
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&target.depth[index]));
    return GroupTest{stored, _mm_and_si128(_mm_cmpgt_epi32(stored, depths), lanes)};
}

// Whether the group's pixels are to be made and stored. SSE4.1 and AVX store
// every group with no branch on the outcome of the test (which small faces
// make unpredictable): a group where no lane passed is written back
// unchanged. SSE2 and SSE3 skip such a group.
inline bool groupStored(const GroupTest& t) {
#if VEDRIK_HAS_SSE41
    (void)t;
    return true;
#else
    // Expected: inside a face most groups pass, and the stores then run
    // straight on into the next group's test.
    return __builtin_expect(anyLane(t.pass), 1);
#endif
}

// The two stores of a tested group: only the passing lanes change. SSE4.1
// and AVX read the four old values, blend in the passing ones and write all
// four back; SSE2 and SSE3 store with a byte mask (a plain store when every
// lane passed).
inline void storeGroup(const RasterTarget& target, uint32_t index, __m128i depths, __m128i pixels, const GroupTest& t) {
#if VEDRIK_HAS_SSE41
    __m128i* depth = reinterpret_cast<__m128i*>(&target.depth[index]);
    __m128i* frame = reinterpret_cast<__m128i*>(&target.frame[index]);
    _mm_storeu_si128(depth, selectLanes(t.pass, depths, t.stored));
    _mm_storeu_si128(frame, selectLanes(t.pass, pixels, _mm_loadu_si128(frame)));
#else
    storeMasked(&target.depth[index], depths, t.pass);
    storeMasked(&target.frame[index], pixels, t.pass);
#endif
}

// The same stores, the passing lanes written one by one: for a group of one
// to three pixels at a span's end in the flavours without a blend, where a
// byte-masked store costs more than the pixels it writes.
inline void storeGroupLanes(const RasterTarget& target, uint32_t index, __m128i depths, __m128i pixels,
                            const GroupTest& t) {
    alignas(16) uint32_t d[4], p[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(d), depths);
    _mm_store_si128(reinterpret_cast<__m128i*>(p), pixels);
    const int passed = _mm_movemask_ps(_mm_castsi128_ps(t.pass));
    for (int k = 0; k < 4; ++k) {
        if (passed & (1 << k)) {
            target.depth[index + uint32_t(k)] = d[k];
            target.frame[index + uint32_t(k)] = p[k];
        }
    }
}

// Whether the last one to four pixels of a span are one masked group.
inline constexpr bool MaskedLastGroup = VEDRIK_HAS_SSE41 != 0;

// Lanes 0 .. n-1 all ones, the others 0, for n = 1 .. 4.
inline __m128i firstLanes(int32_t n) {
    alignas(32) static constexpr int32_t Lanes[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Lanes + 4 - n));
}

// Lanes lead .. 3 all ones, the others 0, for lead = 0 .. 3.
inline __m128i lanesFrom(int32_t lead) { return _mm_xor_si128(firstLanes(lead), _mm_set1_epi32(-1)); }

// SSE4.1 and AVX: the groups of a span of more than four pixels on 16-byte
// boundaries, so that no store straddles two cache lines. The first group
// starts `lead` = first mod 4 pixels before the span and the last one may end
// past it; the lanes outside the span are masked off (read and written back
// unchanged). Rows start on a boundary (1200 is a multiple of 4), so the
// groups never leave the row. The kernel's lanes start at pixel -lead: for
// integer lanes left - lead * step, which gives every pixel of the span its
// own value, left + i * step, as the wrapping sums do.
template <class Kernel>
[[gnu::always_inline]] inline void fillAlignedGroups(Kernel& kernel, const SpanExtent& s) {
    const int32_t lead = s.first & 3;
    const int32_t end = lead + s.count;   // lanes from the aligned start, more than 4
    const int32_t last = (end - 1) & ~3;  // first lane of the last group
    const uint32_t index = uint32_t(s.first - lead);
    kernel.group(index, lanesFrom(lead));
    for (int32_t i = 4; i < last; i += 4) kernel.group(index + uint32_t(i), _mm_set1_epi32(-1));
    kernel.group(index + uint32_t(last), firstLanes(end - last));
}

// Always inlined, so that the kernel's lanes stay in registers.
template <bool RowsInside = false, bool RowsShared = false, class Kernel>
[[gnu::always_inline]] inline void fillSpanGroups(Kernel& kernel, const SpanExtent& s,
                                                  SpanPath path) {
    int32_t i = 0;
    if (path == SpanPath::Groups) {
        // Pixels before the last group, which holds one to four.
        const int32_t full = MaskedLastGroup ? (s.count - 1) & ~3 : s.count & ~3;
        for (; i < full; i += 4) kernel.group(uint32_t(s.first + i), _mm_set1_epi32(-1));
        if (MaskedLastGroup && groupInRow<RowsInside, RowsShared>(s, i)) {
            kernel.group(uint32_t(s.first + i), firstLanes(s.count - i));
            return;
        }
    }
    for (; i < s.count; ++i) kernel.single(uint32_t(s.first + i), i);
}

// fillSpanGroups for kernels that can also take a last group of one to three
// pixels whose passing lanes are stored one by one (storeGroupLanes), by
//   void lastGroupByLane(uint32_t index, __m128i lanes)
// SSE2 and SSE3 do the pixels after the full groups so: one depth test and
// one set of map reads for them all instead of a pixel-by-pixel loop; where
// that group would read past the span's row (groupInRow), one at a time.
// SSE4.1 and AVX take the masked last group of fillSpanGroups.
template <bool RowsInside = false, bool RowsShared = false, class Kernel>
[[gnu::always_inline]] inline void fillSpanGroupsLaneTail(Kernel& kernel, const SpanExtent& s, SpanPath path) {
    if (MaskedLastGroup || path == SpanPath::Single) return fillSpanGroups<RowsInside, RowsShared>(kernel, s, path);
    const int32_t full = s.count & ~3;
    int32_t i = 0;
    for (; i < full; i += 4) kernel.group(uint32_t(s.first + i), _mm_set1_epi32(-1));
    if (i == s.count) return;
    if (groupInRow<RowsInside, RowsShared>(s, i)) return kernel.lastGroupByLane(uint32_t(s.first + i), firstLanes(s.count - i));
    for (; i < s.count; ++i) kernel.single(uint32_t(s.first + i), i);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
