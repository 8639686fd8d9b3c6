#pragma once
// The faces of each chunk (pipeline/chunk_layout.h). Every worker bins a
// range of the faces, in face order, into its own FaceBins; the faces of
// chunk c are then worker 0's faces of c, then worker 1's, and so on, which
// is face order again since the workers' ranges follow each other. A face is
// binned into every chunk holding one of the rows it draws, and into no
// other.
#include <cstdint>

#include "core/mesh_types.h"
#include "core/projected_face.h"
#include "flavour.h"
#include "pipeline/chunk_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct FaceRows {
    int32_t top, end;
};

// Rows top .. end - 1 of the frame that a triangle with these corners draws:
// its top corner's row to one short of its bottom corner's, cut to the frame;
// none (top >= end) for a triangle every triangle routine rejects whole (all
// three columns, or all three rows, negative).
FaceRows faceRows(const ProjectedCorner& a, const ProjectedCorner& b, const ProjectedCorner& c);

// One worker's faces first .. end - 1, binned by chunk. The storage for the
// faces is fixed (set by the workers' set-up); should the faces not fit
// (faces reaching many chunks each), the bins say so and the faces of a
// chunk are found by testing each face's rows instead, in face order too.
struct FaceBins {
    // Chunk c's faces are faces[start[c] .. start[c + 1] - 1], in face order.
    uint32_t start[MaxChunks + 1];
    // Scratch: how many faces each chunk has, then where the next goes.
    uint32_t cursor[MaxChunks];
    uint16_t* faces = nullptr;
    uint32_t capacity = 0;
    int first = 0, end = 0;
    bool overflowed = false;
};

// Bins faces first .. end - 1 by the chunks of `layout`, face j drawing
// rows[j].
void binFaces(FaceBins& bins, const ChunkLayout& layout, const FaceRows* rows, int first, int end);

// Calls visit(j) for each face j of `bins` in chunk c, in face order.
template <class Visit>
[[gnu::always_inline]] inline void eachFaceInChunk(const FaceBins& bins, const ChunkLayout& layout, int c,
                                                   const FaceRows* rows, Visit&& visit) {
    if (!bins.overflowed) {
        const uint16_t* in = bins.faces;
        for (uint32_t k = bins.start[c], stop = bins.start[c + 1]; k < stop; ++k) visit(int(in[k]));
        return;
    }
    const int32_t top = layout.top[c], end = layout.end[c];
    for (int j = bins.first; j < bins.end; ++j) {
        const FaceRows r = rows[j];
        if (r.top < r.end && r.top < end && r.end > top) visit(j);
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
