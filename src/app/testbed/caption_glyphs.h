#pragma once
// The caption font as cells of grey levels, one per printable ASCII
// character, so that the strip's text is drawn the same on every shell.
#include <cstdint>

namespace vedrik {

struct CaptionGlyphs {
    static constexpr int First = 32, Last = 126;
    static constexpr int CellWidth = 10, CellHeight = 17;
    int advance;  // pixels from one character to the next
    int width;    // CellWidth: a few glyphs reach past their advance
    int height;   // CellHeight: the line's height
    // Per character, CellHeight rows of CellWidth levels: 0 the background,
    // 255 the full text colour.
    uint8_t cells[(Last - First + 1) * CellWidth * CellHeight];
};

const CaptionGlyphs& captionGlyphs();

}  // namespace vedrik
