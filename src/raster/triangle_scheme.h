#pragma once
// The scan conversion every triangle routine shares: sort the three vertices
// by row, reject the trivial cases, walk two edges down the triangle and hand
// each row to a span routine.
//
// Contract of scanTriangle<Edges>(rows, v0, v1, v2, span):
//
//   Edges::Vertex   a vertex as handed in: members `int16_t x, y` (column and
//                   row) plus whatever attributes the mode carries. Sorted by
//                   address, never copied.
//   Edges::Edge     one set of edge values, used both as accumulators and as
//                   per-row steps: a member `int32_t x` (the column in 24.8)
//                   plus the attributes in their own formats. `Edge{}` must be
//                   the all-zero step (the step of an edge with dy = 0).
//   static Edge Edges::start(const Vertex& v)
//                   the accumulators sitting on v (x = v.x * 256, ...).
//   static Edge Edges::step(const Vertex& from, const Vertex& to, int32_t dy)
//                   per-row steps of the edge from `from` down to `to`, dy > 0
//                   rows. This is where a mode chooses its rounding: the plain
//                   rule is fixedEdgeStep() below for every quantity.
//   static void Edges::advance(Edge& acc, const Edge& step)
//                   one row down: every accumulator grows by its step. Integer
//                   accumulators use wrapAdd() so far-off geometry wraps
//                   instead of overflowing.
//   span(int y, int xA, int xB, const Edge& a, const Edge& b)
//                   called once per row, rows increasing; xA = a.x >> 8 on the
//                   long edge (top to bottom), xB = b.x >> 8 on the short one.
//                   The row may lie outside the frame and xA, xB anywhere in
//                   -2^23 .. 2^23: the span routine rejects and clips
//                   (span_setup.h).
//
// Order of work: the vertices in row order, equal rows in their input order
// (sortByRow: three compare-exchanges of neighbours, which give the order of
// a restarting bubble sort that swaps only when strictly greater); reject
// when all three x or
// all three y are negative; steps of top-middle, top-bottom, middle-bottom in
// that order; both sets start at vertex 0; rows y0 .. y1-1 walk the long edge
// (set A) and the top-middle edge (set B); set B is reloaded from vertex 1 and
// rows y1 .. y2-1 walk the middle-bottom edge. Row y2 is never drawn.
#include <cstdint>

#include "core/draw_reach.h"
#include "core/projected_face.h"
#include "core/row_chunk.h"
#include "flavour.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Two's-complement addition without overflow faults.
inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Difference of two 16-bit quantities, taken in 16 bits and sign-extended.
inline int32_t delta16(int32_t from, int32_t to) { return int16_t(uint16_t(to - from)); }

// The plain edge step: (delta * 2^shift) / dy, truncating toward zero, with
// the delta taken in 16 bits; shift 8 gives 24.8, shift 16 gives 16.16.
inline int32_t fixedEdgeStep(int32_t from, int32_t to, int32_t dy, int shift = 8) {
    return int32_t(int64_t(delta16(from, to)) * (int64_t(1) << shift) / dy);
}

// The same step with dy given as exactDivisor(dy), for an edge that divides
// several quantities by its one height. The shifted delta fits 32 bits.
inline int32_t fixedEdgeStep(int32_t from, int32_t to, ExactDivisor dy, int shift = 8) {
    return exactQuotient(int32_t(int64_t(delta16(from, to)) * (int64_t(1) << shift)), dy);
}

// The three vertices of a triangle in row order: top, middle, bottom.
template <class Vertex>
struct RowOrder {
    const Vertex* top;
    const Vertex* middle;
    const Vertex* bottom;
};

// Sorts three vertices by row, ascending, keeping vertices of equal row in
// their input order. The restarting bubble sort (swap neighbours only when
// strictly greater) produces exactly this stable order; so do three
// compare-exchanges of neighbours, done here on each vertex's row and address
// under a mask: the rows of small faces are in no order a branch could
// predict (and a plain conditional is often compiled to a branch).
template <class Vertex>
inline RowOrder<Vertex> sortByRow(const Vertex& a, const Vertex& b, const Vertex& c) {
    struct Key {
        int32_t y;
        uintptr_t at;
    };
    auto exchange = [](Key& first, Key& second) {
        const int32_t swap = -int32_t(first.y > second.y);
        const int32_t y = (first.y ^ second.y) & swap;
        const uintptr_t at = (first.at ^ second.at) & uintptr_t(intptr_t(swap));
        first.y ^= y;
        second.y ^= y;
        first.at ^= at;
        second.at ^= at;
    };
    Key k0{a.y, reinterpret_cast<uintptr_t>(&a)};
    Key k1{b.y, reinterpret_cast<uintptr_t>(&b)};
    Key k2{c.y, reinterpret_cast<uintptr_t>(&c)};
    exchange(k0, k1);
    exchange(k1, k2);
    exchange(k0, k1);
    return RowOrder<Vertex>{reinterpret_cast<const Vertex*>(k0.at), reinterpret_cast<const Vertex*>(k1.at),
                            reinterpret_cast<const Vertex*>(k2.at)};
}

// Whether an edge set may move down k rows at once: Edges::ExactRowSkip, for
// sets whose advance adds integers with wrap-around. Such a sum is the same
// whichever way its k terms are grouped (addition modulo 2^32 is associative
// and commutative), so k steps added by doubling equal k single steps bit for
// bit. A set with a float accumulator (mode 10's depth) or one that does not
// say so steps row by row: float sums round at every addition, so grouping
// them otherwise would change their bits.
template <class Edges>
constexpr bool exactRowSkip() {
    if constexpr (requires { Edges::ExactRowSkip; })
        return Edges::ExactRowSkip;
    else
        return false;
}

// The accumulators `acc` moved k >= 0 rows down the edge of step `step`:
// what k calls of Edges::advance give.
template <class Edges>
[[gnu::always_inline]] inline void skipRows(typename Edges::Edge& acc, typename Edges::Edge step, int32_t k) {
    if constexpr (exactRowSkip<Edges>()) {
        // acc + k * step, by the binary digits of k.
        while (k > 0) {
            if (k & 1) Edges::advance(acc, step);
            k >>= 1;
            if (k > 0) Edges::advance(step, step);
        }
    } else {
        for (; k > 0; --k) Edges::advance(acc, step);
    }
}

// Always inlined, so that the span routine, inlined into its one call here,
// keeps the edge values in registers. `rows` are the rows the caller draws:
// the span routine is called only for those, and a face with none of them is
// left at once. The edges enter the chunk at its first row (or the face's,
// if lower) holding what they hold there on one thread: skipRows moves them
// over the rows above it, exactly as one step per row would.
// Banded false: every row is the caller's (rows.single()), and the walk is
// the plain one, with no test of rows at all.
template <class Edges, bool Banded, class Span>
[[gnu::always_inline]] inline void walkTriangle(const RowChunk& rows,
                                                const typename Edges::Vertex& a,
                                                const typename Edges::Vertex& b,
                                                const typename Edges::Vertex& c, Span&& span) {
    using Edge = typename Edges::Edge;
    const RowOrder<typename Edges::Vertex> order = sortByRow(a, b, c);
    const auto& v0 = *order.top;
    const auto& v1 = *order.middle;
    const auto& v2 = *order.bottom;
    if ((v0.x & v1.x & v2.x) < 0) return;
    if ((v0.y & v1.y & v2.y) < 0) return;

    const int32_t y0 = v0.y, y1 = v1.y, y2 = v2.y;
    if (y0 == y2) return;  // one row: nothing is drawn
    if (Banded && !rows.anyRowIn(y0, y2)) return;
    const Edge topBottom = Edges::step(v0, v2, y2 - y0);

    if constexpr (Banded) {
        // Rows from .. stop - 1 of the face lie in the chunk. One row loop
        // for both halves, as below, the edges first moved to row `from`.
        const int32_t from = y0 > rows.first ? y0 : rows.first;
        const int32_t stop = y2 < rows.end ? y2 : rows.end;
        Edge ea = Edges::start(v0);
        skipRows<Edges>(ea, topBottom, from - y0);
        Edge eb, stepB;
        int32_t end;
        if (from < y1) {
            eb = Edges::start(v0);
            stepB = Edges::step(v0, v1, y1 - y0);
            skipRows<Edges>(eb, stepB, from - y0);
            end = y1 < stop ? y1 : stop;
        } else {
            eb = Edges::start(v1);
            stepB = Edges::step(v1, v2, y2 - y1);
            skipRows<Edges>(eb, stepB, from - y1);
            end = stop;
        }
        for (int32_t y = from;;) {
            for (; y < end; ++y) {
                span(int(y), int(ea.x >> 8), int(eb.x >> 8), ea, eb);
                Edges::advance(ea, topBottom);
                Edges::advance(eb, stepB);
            }
            if (end == stop) return;
            // The upper half ended inside the chunk (y1 < stop <= y2).
            eb = Edges::start(v1);
            stepB = Edges::step(v1, v2, y2 - y1);
            end = stop;
        }
    }

    // One row loop for both halves, so that the span routine appears once:
    // when the upper half ends, set B is reloaded from vertex 1 and takes
    // the middle-bottom edge.
    Edge ea = Edges::start(v0);
    Edge eb = ea;
    Edge stepB = y1 != y0 ? Edges::step(v0, v1, y1 - y0) : Edge{};
    int32_t y = y0, end = y1;
    for (;;) {
        for (; y < end; ++y) {
            span(int(y), int(ea.x >> 8), int(eb.x >> 8), ea, eb);
            Edges::advance(ea, topBottom);
            Edges::advance(eb, stepB);
        }
        if (end == y2) return;
        eb = Edges::start(v1);
        stepB = Edges::step(v1, v2, y2 - y1);
        end = y2;
    }
}

template <class Edges, class Span>
[[gnu::always_inline]] inline void scanTriangle(const RowChunk& rows, const typename Edges::Vertex& a,
                                                const typename Edges::Vertex& b, const typename Edges::Vertex& c,
                                                Span&& span) {
    if (rows.single()) return walkTriangle<Edges, false>(rows, a, b, c, span);
    walkTriangle<Edges, true>(rows, a, b, c, span);
}

// The reach of a walk whose edges step x by fixedEdgeStep (every mode but 8):
// inside the corners' box, short of its last column and row. An edge starts
// at its upper corner's column x 256 and, on the k-th row below it (k < dy:
// the walk stops short of the lower corner's row), holds that plus
// k * trunc(256 dx / dy), which lies between 0 and 256 dx; so its column
// stays between its two corners' columns. A span fills from its smaller end
// to one short of its larger, on rows y0 to y2 - 1. This needs every
// difference of corners exact in 16 bits, which the frame ensures
// (drawn_region.h) before it trusts any reach.
inline constexpr DrawReach ExactEdgeReach{.left = 0, .right = -1, .up = 0, .down = -1};

// The most common edge set: x and N integer attributes, all stepped by the
// plain rule; the attributes in 2^Shift fixed point (8: 24.8, 16: 16.16).
template <int N, int Shift = 8>
struct FixedEdges {
    struct Vertex {
        int16_t x, y;
        int16_t attr[N];
    };
    struct Edge {
        int32_t x;
        int32_t attr[N];
    };
    static constexpr bool ExactRowSkip = true;  // integer sums only
    static Edge start(const Vertex& v) {
        Edge e{};
        e.x = int32_t(v.x) * 256;
        for (int i = 0; i < N; ++i) e.attr[i] = int32_t(v.attr[i]) * (int32_t(1) << Shift);
        return e;
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        const ExactDivisor d = exactDivisor(dy);
        Edge e{};
        e.x = fixedEdgeStep(from.x, to.x, d);
        for (int i = 0; i < N; ++i) e.attr[i] = fixedEdgeStep(from.attr[i], to.attr[i], d, Shift);
        return e;
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        for (int i = 0; i < N; ++i) acc.attr[i] = wrapAdd(acc.attr[i], s.attr[i]);
    }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
