#include "pipeline/clear_frame.h"

#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/render_modes.h"
#include "pipeline/drawn_region.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Fills one 16-pixel block (a 64-byte line), 64-byte aligned, with one
// 32-bit value: two 32-byte stores with AVX, four 16-byte ones before it.
[[gnu::always_inline]] inline void fillBlock(uint32_t* block, uint32_t value) {
#if VEDRIK_HAS_AVX
    const __m256i v = _mm256_set1_epi32(int(value));
    _mm256_store_si256(reinterpret_cast<__m256i*>(block), v);
    _mm256_store_si256(reinterpret_cast<__m256i*>(block + 8), v);
#else
    const __m128i v = _mm_set1_epi32(int(value));
    _mm_store_si128(reinterpret_cast<__m128i*>(block), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(block + 4), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(block + 8), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(block + 12), v);
#endif
}

// Fills a whole surface with one 32-bit value: with AVX block by block;
// otherwise by one string store (rep stosd, part of every x86-64), which
// fills whole cache lines at a time and is faster than 16-byte stores.
// WebAssembly has no string store: block by block there too.
void fillSurface(uint32_t* surface, uint32_t value) {
#if VEDRIK_HAS_AVX || defined(__EMSCRIPTEN__)
    static_assert(FramePixels % 16 == 0);
    for (int i = 0; i < FramePixels; i += 16) fillBlock(surface + i, value);
#else
    void* at = surface;
    size_t count = FramePixels;
    asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(value) : "memory");
#endif
}

// Fills rows top to bottom of a surface, columns left to right widened to
// whole 16-pixel blocks (1200 is a multiple of 16): a block holds a 64-byte
// line of each surface.
void fillRegion(uint32_t* surface, uint32_t value, const DrawnRegion& r) {
    static_assert(FrameWidth % 16 == 0);
    const int from = r.left & ~15, to = (r.right | 15) + 1;
    for (int y = r.top; y <= r.bottom; ++y) {
        uint32_t* row = surface + y * FrameWidth;
        for (int x = from; x < to; x += 16) fillBlock(row + x, value);
    }
}

// The region of a surface, the whole of it by the faster single fill.
void fillPart(uint32_t* surface, uint32_t value, const DrawnRegion& r) {
    if (r.top == 0 && r.bottom == FrameHeight - 1 && r.left == 0 && r.right == FrameWidth - 1)
        fillSurface(surface, value);
    else if (r.top <= r.bottom)
        fillRegion(surface, value, r);
}

// The rows of r inside `rows`, filled at once: rows spanning the whole
// width are one stretch of memory.
void fillChunkRows(uint32_t* surface, uint32_t value, const DrawnRegion& r, const RowChunk& rows) {
    const int top = r.top > rows.first ? r.top : rows.first;
    const int stop = r.bottom + 1 < rows.end ? r.bottom + 1 : rows.end;
    if (top >= stop) return;
    if (r.left == 0 && r.right == FrameWidth - 1) {
        uint32_t* at = surface + top * FrameWidth;
        uint32_t* const end = surface + stop * FrameWidth;
        for (; at != end; at += 16) fillBlock(at, value);
    } else {
        fillRegion(surface, value, DrawnRegion{top, stop - 1, r.left, r.right});
    }
}

inline __m128i loadGroup(const uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace

void fadeTrail(const RasterTarget& target) {
    std::memset(target.frame, 0, FrameWidth * sizeof(uint32_t));
    const __m128i one = _mm_set1_epi8(1);
    // In place, in storage order: "above" and "left" are read after they were
    // replaced, "below" and "right" before. At the row ends "left" and "right"
    // run on into the neighbouring rows.
    const int end = 672 * FrameWidth;
    for (int p = FrameWidth; p < end; p += 4) {
        const __m128i below = loadGroup(target.frame + p + FrameWidth);
        const __m128i above = loadGroup(target.frame + p - FrameWidth);
        const __m128i left = loadGroup(target.frame + p - 4);
        const __m128i right = loadGroup(target.frame + p + 4);
        const __m128i vertical = _mm_avg_epu8(below, above);
        const __m128i horizontal = _mm_avg_epu8(left, right);
        const __m128i faded = _mm_subs_epu8(_mm_avg_epu8(vertical, horizontal), one);
        _mm_store_si128(reinterpret_cast<__m128i*>(target.frame + p), faded);
    }
    // Row 671 has read row 672 as it was; rows 673 and 674 keep what they hold.
    std::memset(target.frame + end, 0, FrameWidth * sizeof(uint32_t));
}

void clearFrame() {
    forgetDrawnRegion();
    clearDrawnFrame(wholeFrameTarget());
}

void clearDrawnFrame(const RasterTarget& target) { clearRows(target, planClear()); }

ClearPlan planClear() {
    const DrawnRegion r = engine.clear.drawnRegion;
    ClearPlan plan;
    plan.fade = engine.view.trailEffect != 0;
    plan.frame = plan.fade ? NothingDrawn : engine.clear.frameFaded ? WholeFrame : r;
    plan.depthValue = depthClearValue(engine.view.renderMode);
    plan.depth = engine.clear.depthKnown && plan.depthValue == engine.clear.depthCleared ? r : WholeFrame;
    engine.clear.frameFaded = plan.fade;
    engine.clear.depthCleared = plan.depthValue;
    engine.clear.depthKnown = true;
    engine.clear.drawnRegion = NothingDrawn;
    return plan;
}

void clearRows(const RasterTarget& target, const ClearPlan& plan) {
    if (target.rows.single()) {
        if (plan.fade)
            fadeTrail(target);
        else
            fillPart(target.frame, 0, plan.frame);
        fillPart(target.depth, plan.depthValue, plan.depth);
        return;
    }
    // A chunk: its rows of each region. The trail pass is not a chunk's: each
    // faded group reads the groups above and left of it as already faded, a
    // chain through the whole frame that the caller runs alone, before any
    // chunk is drawn.
    if (!plan.fade) fillChunkRows(target.frame, 0, plan.frame, target.rows);
    fillChunkRows(target.depth, plan.depthValue, plan.depth, target.rows);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
