#pragma once
// The walk shared by the line routines: rejection, the choice of the start
// endpoint, the pixel count and the stepping of the pixel position. What is
// carried along the line and how a pixel is made belong to a kernel:
//   Kernel(p, q, fromP, perPixel, extra...)  accumulators start at endpoint
//                          A, which is p where the mask fromP is all ones and
//                          q where it is 0; B is the other one. perPixel
//                          divides by the pixel count n (at least 1), see
//                          simd/exact_divide.h
//   void plot(ptrdiff_t index)  depth test and write of the pixel at FrameBuffer[index]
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

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "pipeline/surface_layout.h"
#include "pipeline/surfaces.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline int lineColumn(PackedXY rowCol) { return int16_t(rowCol & 0xFFFF); }
inline int lineRow(PackedXY rowCol) { return int16_t(rowCol >> 16); }

// Pixel-index strides of one column and one row (x 4 bytes in memory).
inline constexpr int LineStepColumn = 1;
inline constexpr int LineStepRow = FrameWidth;

// Outside the frame: a negative column or row, or one past the last.
inline bool lineEndpointOutside(int x, int y) {
    return unsigned(x) > unsigned(FrameWidth - 1) || unsigned(y) > unsigned(FrameHeight - 1);
}

// All ones when `c` holds, else 0.
inline int32_t lineMask(bool c) { return -int32_t(c); }
// `a` where `mask` is all ones, `b` where it is 0.
inline int32_t linePick(int32_t mask, int32_t a, int32_t b) { return b ^ ((a ^ b) & mask); }

// B - A from the difference Q - P: its negative where A is Q.
inline int32_t lineFromA(int32_t qMinusP, int32_t fromP) { return (qMinusP ^ ~fromP) - ~fromP; }

// 24.8 increment of a quantity from A to B over n pixels, truncating toward
// zero; `perPixel` is the exact divisor of n.
inline int32_t lineIncrement(int a, int b, ExactDivisor perPixel) {
    return exactQuotient((b - a) * 256, perPixel);
}

// Up to four quantities carried along a line as the lanes of one vector:
// the accumulators start at A's values x 256 and grow by the increments
// ((B - A) * 256) / n, all four from one vector division. lp and lq hold the
// values of endpoints P and Q; A and B are picked lane by lane.
struct LineLanes {
    __m128i acc, inc;
};
inline LineLanes lineLanes(__m128i lp, __m128i lq, int32_t fromP, ExactDivisor perPixel) {
    const __m128i a = _mm_xor_si128(lq, _mm_and_si128(_mm_xor_si128(lp, lq), _mm_set1_epi32(fromP)));
    const __m128i b = _mm_xor_si128(_mm_xor_si128(lp, lq), a);
    return LineLanes{_mm_slli_epi32(a, 8), exactQuotients(_mm_slli_epi32(_mm_sub_epi32(b, a), 8), perPixel)};
}

// The strict depth test of one line pixel, with no branch: lines run in every
// direction, so a branch on the test would be mispredicted. A pixel that
// fails writes back the depth and colour it read.
inline void writeLinePixel(ptrdiff_t index, int32_t depth, uint32_t colour) {
    const int32_t stored = int32_t(DepthBuffer[index]);
    const uint32_t old = FrameBuffer[index];
    DepthBuffer[index] = uint32_t(depth < stored ? depth : stored);
    FrameBuffer[index] = uint32_t(linePick(lineMask(depth < stored), int32_t(colour), int32_t(old)));
}

// Always inlined, so that a face step builds its endpoints in registers.
template <class Kernel, class Endpoint, class... Extra>
[[gnu::always_inline]] inline void walkLine(const Endpoint& p, const Endpoint& q, const Extra&... extra) {
    const int px = lineColumn(p.rowCol), py = lineRow(p.rowCol);
    const int qx = lineColumn(q.rowCol), qy = lineRow(q.rowCol);
    // A line is never clipped: it is drawn whole or not at all.
    if (lineEndpointOutside(px, py) | lineEndpointOutside(qx, qy)) return;

    const int dx = qx - px, dy = qy - py;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    const int32_t steep = lineMask(adx < ady);
    // B itself is never drawn; coinciding endpoints draw nothing.
    const int n = linePick(steep, ady, adx);
    if (n == 0) return;
    // A is the endpoint with the smaller row (steep) or column (shallow):
    // P where the step from P to Q along the major axis is positive.
    const int32_t fromP = lineMask(linePick(steep, dy, dx) > 0);
    const int ax = qx - (dx & fromP), ay = qy - (dy & fromP);
    const ptrdiff_t majorStride = linePick(steep, LineStepRow, LineStepColumn);
    const ptrdiff_t minorStride = (LineStepRow ^ LineStepColumn) ^ majorStride;

    const ExactDivisor perPixel = exactDivisor(n);
    Kernel kernel(p, q, fromP, perPixel, extra...);
    // The major coordinate steps by its stride from A's pixel. The minor one
    // is A's plus the integer part (floor) of a 24.8 offset from A, which is
    // the integer part of the minor accumulator started at A's value x 256.
    ptrdiff_t index = ay * LineStepRow + ax;
    ptrdiff_t minor = 0;
    const ptrdiff_t minorStep = exactQuotient(lineFromA(linePick(steep, dx, dy), fromP) * 256, perPixel);
    const ptrdiff_t end = index + n * majorStride;
    for (; index != end; index += majorStride, minor += minorStep) {
        kernel.plot(index + (minor >> 8) * minorStride);
        kernel.advance();
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
