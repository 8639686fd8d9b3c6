/*
 * Bounds what a frame may draw and gathers those bounds in engine.clear.drawnRegion. Projected
 * corners are reduced to a box, the box is widened by a DrawReach and cut to the frame, and the
 * result is merged into the record. Boxes of separate vertex ranges can be joined first, giving
 * the same region as one pass over all of them.
 */
#include "pipeline/drawn_region.h"

#include <emmintrin.h>

#include "pipeline/project_vertices.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
// Coordinates within this distance of 0 keep every 16-bit difference exact
// (at most 32766 either way), and with it every edge and span sum far inside
// 32 bits.
constexpr int Exact16 = 16383;
}  // namespace

VertexBox boxOfVertices(int first, int end) {
    // Lanes 0 and 1 of each corner are its column and row.
    __m128i low = _mm_set1_epi16(INT16_MAX), high = _mm_set1_epi16(INT16_MIN);
    // An empty range leaves left at 32767 and right at -32768: regionOfBox sees left > right, and
    // joinBoxes lets the other box win on every side.
    for (int i = first; i < end; ++i) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&engine.passes.projectedVertices[i]));
        low = _mm_min_epi16(low, c);
        high = _mm_max_epi16(high, c);
    }
    const uint32_t lows = uint32_t(_mm_cvtsi128_si32(low)), highs = uint32_t(_mm_cvtsi128_si32(high));
    return VertexBox{int16_t(lows & 0xFFFF), int16_t(lows >> 16), int16_t(highs & 0xFFFF), int16_t(highs >> 16)};
}

VertexBox joinBoxes(const VertexBox& a, const VertexBox& b) {
    return VertexBox{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                     a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

DrawnRegion regionOfVertices(int count, const DrawReach& reach) {
    if (count <= 0) return NothingDrawn;
    return regionOfBox(boxOfVertices(0, count), reach);
}

DrawnRegion regionOfBox(const VertexBox& box, const DrawReach& reach) {
    if (box.left > box.right) return NothingDrawn;
    const int left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    if (left < -Exact16 || top < -Exact16 || right > Exact16 || bottom > Exact16)
        return WholeFrame;
    const int rows = bottom - top;
    const int reachTop = top - reach.up, reachBottom = bottom + reach.down;
    const int reachLeft = left - reach.leftAt(rows), reachRight = right + reach.rightAt(rows);
    DrawnRegion r{reachTop < 0 ? 0 : reachTop, reachBottom > FrameHeight - 1 ? FrameHeight - 1 : reachBottom,
                  reachLeft < 0 ? 0 : reachLeft, reachRight > FrameWidth - 1 ? FrameWidth - 1 : reachRight};
    // Each side is cut only against its own frame edge, so a box wholly outside comes out crossed:
    // columns 1300 to 1400 with no reach give left 1300, right 1199.
    if (r.left > r.right || r.top > r.bottom) return NothingDrawn;
    return r;
}

void noteDrawnVertices(int count, const DrawReach& reach) { noteDrawnRegion(regionOfVertices(count, reach)); }

void noteDrawnRegion(const DrawnRegion& r) {
    if (r.top > r.bottom) return;
    // An empty record is replaced, not widened, so its placeholder bounds never enter the
    // comparisons below.
    if (engine.clear.drawnRegion.top > engine.clear.drawnRegion.bottom) {
        engine.clear.drawnRegion = r;
        return;
    }
    if (r.top < engine.clear.drawnRegion.top) engine.clear.drawnRegion.top = r.top;
    if (r.bottom > engine.clear.drawnRegion.bottom) engine.clear.drawnRegion.bottom = r.bottom;
    if (r.left < engine.clear.drawnRegion.left) engine.clear.drawnRegion.left = r.left;
    if (r.right > engine.clear.drawnRegion.right) engine.clear.drawnRegion.right = r.right;
}

void forgetDrawnRegion() { engine.clear.drawnRegion = WholeFrame; }

}  // namespace vedrik::VEDRIK_FLAVOUR
