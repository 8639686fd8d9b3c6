#pragma once
// How a frame's rows are cut into the chunks the workers take as they
// finish (core/row_chunk.h). Every row of the frame lies in exactly one
// chunk; chunks are numbered in the order they are handed out. Where the
// pixels lie does not depend on the cut, only how evenly the work spreads:
// the rows the last frame drew (where this frame's work most likely is) are
// cut top to bottom into chunks that shrink as the rows left shrink, so the
// last chunks taken are short and the workers finish close together; the
// rows outside them, handed out first, in chunks of at most MaxChunkRows.
#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline constexpr int MaxChunks = FrameHeight;
// Rows of the guided cut: no chunk shorter than MinChunkRows (but the last
// rows of the busy part) nor longer than MaxChunkRows.
inline constexpr int MinChunkRows = 4;
inline constexpr int MaxChunkRows = 32;
inline constexpr int OutsideChunkRows = 64;

struct ChunkLayout {
    int count = 0;
    // Chunk c holds rows top[c] .. end[c] - 1.
    int16_t top[MaxChunks];
    int16_t end[MaxChunks];
    // The chunk of each row.
    uint16_t chunkOfRow[FrameHeight];
};

// The cut for `workers` workers, with rows busyTop .. busyBottom (inclusive,
// inside the frame, or busyTop > busyBottom for none) holding the expected
// work. fixedRows 1 .. FrameHeight: instead every chunk that many rows, top
// to bottom (the last one shorter), for tests that place the cuts.
void layoutChunks(ChunkLayout& layout, int busyTop, int busyBottom, int workers, int fixedRows);

}  // namespace vedrik::VEDRIK_FLAVOUR
