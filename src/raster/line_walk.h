#pragma once
// The walk shared by the line routines: rejection, the choice of the start
// endpoint, the pixel count and the stepping of the pixel position. What is
// carried along the line and how a pixel is made belong to a kernel:
//   Kernel(p, q, setup, extra...)  accumulators start at endpoint A, B is
//                          the other one (see LineSetup)
//   void plot(ptrdiff_t majorIndex)  depth test and write of the pixel whose
//                          index is majorIndex plus the minor coordinate's
//                          integer part times setup.minorStride
//   void advance()         every accumulator grows by its increment
// An endpoint carries `rowCol`: a PackedXY with its halves exchanged, the row
// in the high 16 bits and the column in the low 16 bits.
//
// The five direction cases (vertical, horizontal, exact diagonal, steep,
// shallow) come down to two walks. A line with fewer columns than rows is
// steep: it starts at the smaller row, steps one row down per pixel and takes
// its column from a 24.8 accumulator; every other line is shallow and does
// the same with columns and rows exchanged. A vertical line is steep with a
// column step of 0, a horizontal one shallow with a row step of 0, and an
// exact diagonal shallow with a row step of exactly +-256: each draws the
// pixels of its constant-step case, from the same start endpoint. The two
// walks differ only in their strides, so one loop draws both.
//
// Lines run in every direction in no order, so the direction and the start
// endpoint are chosen by masks, not branches, which would be mispredicted
// about every other line.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/draw_reach.h"
#include "core/projected_face.h"
#include "core/raster_target.h"
#include "core/surface_layout.h"
#include "flavour.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline int lineColumn(PackedXY rowCol) { return int16_t(rowCol & 0xFFFF); }
inline int lineRow(PackedXY rowCol) { return int16_t(rowCol >> 16); }

// Pixel-index strides of one column and one row (x 4 bytes in memory).
inline constexpr int LineStepColumn = 1;
inline constexpr int LineStepRow = FrameWidth;

// True when either endpoint lies outside the frame: a negative column or
// row, or one past the last. Both endpoints are tested at once, as four
// unsigned 16-bit differences from the last column and row that saturate
// at 0 for every coordinate inside.
inline bool lineEndpointsOutside(PackedXY p, PackedXY q) {
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(p)), _mm_cvtsi32_si128(int32_t(q)));
    const __m128i last = _mm_setr_epi16(FrameWidth - 1, FrameHeight - 1, FrameWidth - 1, FrameHeight - 1, 0, 0, 0, 0);
    return _mm_cvtsi128_si64(_mm_subs_epu16(both, last)) != 0;
}

// All ones when `c` holds, else 0.
inline int32_t lineMask(bool c) { return -int32_t(c); }
// `a` where `mask` is all ones, `b` where it is 0.
inline int32_t linePick(int32_t mask, int32_t a, int32_t b) { return b ^ ((a ^ b) & mask); }

// B - A from the difference Q - P: its negative where A is Q.
inline int32_t lineFromA(int32_t qMinusP, int32_t fromP) { return (qMinusP ^ ~fromP) - ~fromP; }

// What the walk hands a kernel besides the two endpoints P and Q. A is P
// where fromP is all ones and Q where it is 0; B is the other one. Every
// increment is ((B - A) * 256) / pixels, truncating toward zero.
struct LineSetup {
    int32_t fromP;
    int32_t pixels;          // n: at least 1, at most the frame's width
    int32_t minorP, minorQ;  // column (steep) or row (shallow) of P and Q
    ptrdiff_t minorStride;   // pixel-index stride of one step of the minor coordinate
};

// Up to four quantities carried along a line as the lanes of one vector:
// the accumulators start at A's values x 256 and grow by the increments
// ((B - A) * 256) / n, all four from one vector division. lp and lq hold the
// values of endpoints P and Q; A and B are picked lane by lane.
struct LineLanes {
    __m128i acc, inc;
};
inline LineLanes lineLanes(__m128i lp, __m128i lq, const LineSetup& s) {
    const __m128i pq = _mm_xor_si128(lp, lq);
    const __m128i a = _mm_xor_si128(lq, _mm_and_si128(pq, _mm_set1_epi32(s.fromP)));
    const __m128i b = _mm_xor_si128(pq, a);
    return LineLanes{_mm_slli_epi32(a, 8), exactQuotients(_mm_slli_epi32(_mm_sub_epi32(b, a), 8), s.pixels)};
}

// One 24.8 quantity carried as a scalar beside the lanes, from the values p
// and q of endpoints P and Q.
class LineScalar {
public:
    LineScalar(int32_t p, int32_t q, const LineSetup& s)
        : acc_(linePick(s.fromP, p, q) * 256),
          inc_(exactQuotient(lineFromA(q - p, s.fromP) * 256, exactDivisor(s.pixels))) {}
    int32_t value() const { return acc_; }
    void advance() { acc_ += inc_; }

private:
    int32_t acc_, inc_;
};

// The strict depth test of one line pixel, with no branch: lines run in every
// direction, so a branch on the test would be mispredicted. A pixel that
// fails writes back the depth and colour it read. One compare sets the flags
// for both selections; written in C++, they come out as a branch or as two
// compares.
inline void writeLinePixel(const RasterTarget& target, ptrdiff_t index, int32_t depth, uint32_t colour) {
    int32_t kept = int32_t(target.depth[index]);
#if defined(__EMSCRIPTEN__)
    // WebAssembly has no inline assembly, and its compilers turn a select of
    // the colour into a branch: both picks by a mask instead.
    const int32_t nearer = lineMask(depth < kept);
    kept = linePick(nearer, depth, kept);
    colour = uint32_t(linePick(nearer, int32_t(colour), int32_t(target.frame[index])));
#else
    asm("cmpl %[kept], %[depth]\n\t"
        "cmovll %[depth], %[kept]\n\t"
        "cmovgel %[old], %[colour]"
        : [kept] "+&r"(kept), [colour] "+&r"(colour)
        : [depth] "r"(depth), [old] "m"(target.frame[index])
        : "cc");
#endif
    target.depth[index] = uint32_t(kept);
    target.frame[index] = colour;
}

// The reach of walkLine: the box of its two endpoints. It draws only when
// both lie inside the frame; the major coordinate runs from A's to one short
// of B's, and the minor one is A's x 256 plus k * trunc(256 (B - A) / n) for
// k < n, which lies between A's and B's (and reaches the larger one when it
// is A's: a steep line leaning left draws the box's right column).
inline constexpr DrawReach LineWalkReach{};

// Always inlined, so that a face step builds its endpoints in registers.
// The pixels go to `target`, on every row: the line modes are drawn on one
// thread (pipeline/render_frame.cpp says why).
template <class Kernel, class Endpoint, class... Extra>
[[gnu::always_inline]] inline void walkLine(const RasterTarget& target, const Endpoint& p, const Endpoint& q, const Extra&... extra) {
    // A line is never clipped: it is drawn whole or not at all.
    if (lineEndpointsOutside(p.rowCol, q.rowCol)) return;
    const PackedXY pp = p.rowCol, qq = q.rowCol;
    const int dx = lineColumn(qq) - lineColumn(pp), dy = lineRow(qq) - lineRow(pp);
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    const int32_t steep = lineMask(adx < ady);
    // B itself is never drawn; coinciding endpoints draw nothing.
    const int n = linePick(steep, ady, adx);
    if (n == 0) return;
    // Both endpoints are inside, so n is below the frame's width and its
    // reciprocal is tabled.
    static_assert(FrameWidth <= TabledDivisors);
    if (n >= FrameWidth) __builtin_unreachable();
    // Each endpoint as its major coordinate in the high half and its minor
    // one in the low half: a steep line's as it comes, a shallow one's with
    // the halves exchanged.
    const PackedXY pm = PackedXY(linePick(steep, int32_t(pp), int32_t(swapHalves(pp))));
    const PackedXY qm = PackedXY(linePick(steep, int32_t(qq), int32_t(swapHalves(qq))));
    // A is the endpoint with the smaller major coordinate: P where the step
    // from P to Q along the major axis is positive.
    const int32_t fromP = lineMask(lineRow(qm) > lineRow(pm));
    const ptrdiff_t majorStride = linePick(steep, LineStepRow, LineStepColumn);
    const ptrdiff_t minorStride = (LineStepRow ^ LineStepColumn) ^ majorStride;

    const LineSetup setup{fromP, n, lineColumn(pm), lineColumn(qm), minorStride};
    Kernel kernel(p, q, setup, extra...);
    // The major coordinate steps by its stride from A's; the kernel adds the
    // minor coordinate's offset.
    ptrdiff_t index = ptrdiff_t(lineRow(PackedXY(linePick(fromP, int32_t(pm), int32_t(qm))))) * majorStride;
    const ptrdiff_t end = index + n * majorStride;
    for (; index != end; index += majorStride) {
        kernel.plot(target, index);
        kernel.advance();
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
