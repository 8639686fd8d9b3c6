#include "pipeline/face_bins.h"


namespace vedrik::VEDRIK_FLAVOUR {

FaceRows faceRows(const ProjectedCorner& a, const ProjectedCorner& b, const ProjectedCorner& c) {
    // Every routine drawn on several workers walks the rows of its top corner
    // to one short of its bottom corner (raster/triangle_scheme.h), after
    // leaving a triangle whose three columns or three rows are all negative;
    // its spans draw nothing outside the frame's rows.
    if ((a.x & b.x & c.x) < 0 || (a.y & b.y & c.y) < 0) return FaceRows{0, 0};
    int32_t top = a.y < b.y ? (a.y < c.y ? a.y : c.y) : (b.y < c.y ? b.y : c.y);
    int32_t end = a.y > b.y ? (a.y > c.y ? a.y : c.y) : (b.y > c.y ? b.y : c.y);
    if (top < 0) top = 0;
    if (end > FrameHeight) end = FrameHeight;
    return FaceRows{top, end};
}

namespace {

// Calls visit(c) for each chunk holding one of rows r.top .. r.end - 1.
template <class Visit>
[[gnu::always_inline]] inline void eachChunk(const ChunkLayout& layout, FaceRows r, Visit&& visit) {
    for (int32_t y = r.top; y < r.end;) {
        const int c = layout.chunkOfRow[y];
        visit(c);
        y = layout.end[c];
    }
}

}  // namespace

void binFaces(FaceBins& bins, const ChunkLayout& layout, const FaceRows* rows, int first, int end) {
    const int chunks = layout.count;
    uint32_t* const cursor = bins.cursor;
    for (int c = 0; c < chunks; ++c) cursor[c] = 0;
    bins.first = first;
    bins.end = end;
    for (int j = first; j < end; ++j) eachChunk(layout, rows[j], [&](int c) { ++cursor[c]; });
    // Each chunk's place, then the faces in face order.
    uint32_t at = 0;
    for (int c = 0; c < chunks; ++c) {
        bins.start[c] = at;
        at += cursor[c];
        cursor[c] = bins.start[c];
    }
    bins.start[chunks] = at;
    bins.overflowed = at > bins.capacity;
    if (bins.overflowed) return;
    uint16_t* const out = bins.faces;
    for (int j = first; j < end; ++j) eachChunk(layout, rows[j], [&](int c) { out[cursor[c]++] = uint16_t(j); });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
