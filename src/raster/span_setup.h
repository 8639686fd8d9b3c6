#pragma once
// The steps every span routine takes before it fills pixels: reject the row,
// order the two ends, reject spans off the frame, take the width before
// clipping, and clip to columns 0 .. 1199. The attributes are the caller's:
// it swaps them when `swapped` is set, divides their differences by `width`
// and advances the left values by step * `skipped`.
#include <cstdint>
#include <type_traits>

#include "core/projected_face.h"
#include "core/row_chunk.h"
#include "core/surface_layout.h"
#include "flavour.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct SpanExtent {
    int32_t first;    // index of the first pixel drawn, row * 1200 + clipped left column
    int32_t left;     // that column
    int32_t count;    // pixels drawn, 1 .. 1200
    int32_t width;    // right column - left column, before clipping
    int32_t skipped;  // columns cut off at the left, 0 when not clipped
    bool swapped;     // end B is the left end
};

// False when the row draws nothing.
inline bool spanExtent(int y, int xA, int xB, SpanExtent& s) {
    if (y < 0 || y > FrameHeight - 1) return false;
    if (xA == xB) return false;
    s.swapped = xA > xB;
    int left = s.swapped ? xB : xA;
    int right = s.swapped ? xA : xB;
    if (left >= FrameWidth || right <= 0) return false;
    s.width = right - left;
    s.skipped = 0;
    if (left < 0) {
        s.skipped = -left;
        left = 0;
    }
    if (right > FrameWidth) right = FrameWidth;
    s.left = left;
    s.first = y * FrameWidth + left;
    s.count = right - left;
    return true;
}

// Where the pixels of a triangle's rows may lie: anywhere, or (all three
// corners in columns 0 to 1200 and rows 0 to 674, see cornerInside) inside
// the frame, above its last row. The rows and ends of the edges lie between
// the corners', so an inside triangle's rows need no rejection or clipping.
// On small faces the tests skipped are a good part of a row's cost.
//
// The span routines take this as the template parameter RowsInside. With
// several workers (RowsShared), the rows are the same, but a row's neighbours
// belong to other workers, which changes what a group of pixels may touch
// (groupInRow).

inline bool cornerInside(PackedXY p) {
    return uint32_t(packedX(p)) <= uint32_t(FrameWidth) && uint32_t(packedY(p)) <= uint32_t(FrameHeight - 1);
}

template <bool RowsInside, bool RowsShared>
[[gnu::always_inline]] inline bool spanExtent(int y, int xA, int xB, SpanExtent& s) {
    if (!RowsInside) return spanExtent(y, xA, xB, s);
    if (xA == xB) return false;
    s.swapped = xA > xB;
    const int left = s.swapped ? xB : xA;
    const int right = s.swapped ? xA : xB;
    s.width = right - left;
    s.skipped = 0;
    s.left = left;
    s.first = y * FrameWidth + left;
    s.count = s.width;
    return true;
}

// Whether a masked group of `width` (4 or 8) pixels from pixel `offset` of
// span s on stays in the span's row. A masked group reads the lanes past the
// span and, in the flavours that blend, writes them back unchanged; in the
// span's own row that is harmless, but a lane in the next row would belong to
// whichever worker draws that row, and writing back its old value there could
// undo that worker's pixel. A group that would leave the row is done one
// pixel at a time instead, which gives the same pixels. A group in its row
// also ends inside the surfaces.
template <int32_t Width = 4>
inline bool groupInRow(const SpanExtent& s, int32_t offset) {
    return s.left + offset <= FrameWidth - Width;
}

// The same test where the walk's reach allows less: on one thread the lanes
// past the row are the next row's and are written back unchanged with no
// one else writing, so a group need only end inside the surfaces, which it
// always does on an inside triangle (its rows end one short of its bottom
// corner, at row 673 at most, so a group from any of its pixels ends by
// pixel 674 * 1200 + 6, before the last row's end).
template <bool RowsInside, bool RowsShared, int32_t Width = 4>
inline bool groupInRow(const SpanExtent& s, int32_t offset) {
    if (RowsShared) return groupInRow<Width>(s, offset);
    return RowsInside || s.first + offset <= FramePixels - Width;
}

// Walks the triangle as scanTriangle does, for the same rows, and tells the
// span routine where its rows may lie (inside the frame when `inside` holds)
// and whether they are shared among workers. The span is called as
// span(inside, shared, y, xA, xB, a, b), inside and shared being
// std::integral_constant<bool, ...>, so that each case compiles a walk of its
// own.
template <class Edges, class Span>
[[gnu::always_inline]] inline void scanTriangleRows(const RowChunk& rows, bool inside, const typename Edges::Vertex& v0,
                                                        const typename Edges::Vertex& v1,
                                                        const typename Edges::Vertex& v2, Span&& span) {
    using Edge = typename Edges::Edge;
    auto walk = [&]<bool Banded, bool RowsInside>() {
        walkTriangle<Edges, Banded>(rows, v0, v1, v2, [&](int y, int xA, int xB, const Edge& a, const Edge& b) {
            span(std::integral_constant<bool, RowsInside>{}, std::integral_constant<bool, Banded>{}, y, xA, xB, a, b);
        });
    };
    if (rows.single()) {
        if (inside) return walk.template operator()<false, true>();
        return walk.template operator()<false, false>();
    }
    if (inside) return walk.template operator()<true, true>();
    walk.template operator()<true, false>();
}

// Per-pixel step of an integer attribute across the span: (right - left) / w,
// truncating toward zero; the difference wraps in 32 bits.
inline int32_t spanStep(int32_t left, int32_t right, int32_t width) {
    return wrapSub(right, left) / width;
}

// The same step with the width given as exactDivisor(width), for spans that
// divide several attributes by their one width.
inline int32_t spanStep(int32_t left, int32_t right, ExactDivisor width) {
    return exactQuotient(wrapSub(right, left), width);
}

// The left value advanced past the clipped columns: left + step * skipped.
inline int32_t clipAdvance(int32_t left, int32_t step, int32_t skipped) {
    return wrapAdd(left, wrapMul(step, skipped));
}

template <class T>
inline void orderEnds(bool swapped, T& left, T& right) {
    if (swapped) {
        const T t = left;
        left = right;
        right = t;
    }
}

// Which pixel routine a span routine uses: groups of four (eight) pixels with
// the leftovers one at a time, as drawn; or every pixel one at a time with the
// same values, for tests that compare the two.
enum class SpanPath { Groups, Single };

}  // namespace vedrik::VEDRIK_FLAVOUR
