#include "pipeline/chunk_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

void addChunk(ChunkLayout& layout, int top, int end) {
    const int c = layout.count++;
    layout.top[c] = int16_t(top);
    layout.end[c] = int16_t(end);
    for (int y = top; y < end; ++y) layout.chunkOfRow[y] = uint16_t(c);
}

// Rows top .. end - 1 in chunks of `rows` rows, the last one shorter.
void addEven(ChunkLayout& layout, int top, int end, int rows) {
    for (int y = top; y < end; y += rows) addChunk(layout, y, y + rows < end ? y + rows : end);
}

}  // namespace

void layoutChunks(ChunkLayout& layout, int busyTop, int busyBottom, int workers, int fixedRows) {
    layout.count = 0;
    if (fixedRows > 0) return addEven(layout, 0, FrameHeight, fixedRows);
    if (busyTop < 0) busyTop = 0;
    if (busyBottom > FrameHeight - 1) busyBottom = FrameHeight - 1;
    if (busyTop > busyBottom) {
        busyTop = 0;
        busyBottom = FrameHeight - 1;
    }
    addEven(layout, 0, busyTop, OutsideChunkRows);
    addEven(layout, busyBottom + 1, FrameHeight, OutsideChunkRows);
    // Each chunk a share of what is left, so that the chunks shrink towards
    // the end: with w workers, 1 / 2w of the rows left.
    const int end = busyBottom + 1;
    for (int y = busyTop; y < end;) {
        const int left = end - y;
        int rows = (left + 2 * workers - 1) / (2 * workers);
        if (rows < MinChunkRows) rows = MinChunkRows;
        if (rows > MaxChunkRows) rows = MaxChunkRows;
        if (rows > left) rows = left;
        addChunk(layout, y, y + rows);
        y += rows;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
