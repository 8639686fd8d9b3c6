/*
 * Holds the client area as one array of pixels, row after row, with a single rectangle around what
 * was drawn since takeChanged last cleared it. fill, put and drawText follow one path: clip the
 * target to the image, return if nothing is left, write the pixels, then pass the clipped
 * rectangle to touch.
 */
#include "app/testbed/client_image.h"

#include <algorithm>
#include <cstddef>

#include "app/testbed/caption_glyphs.h"
#include "app/testbed/stretch_rows.h"

namespace vedrik {

namespace {

// A rectangle wholly outside comes back with a zero or negative size, so callers test empty()
// before use. At x = 1210 with width 20, the right edge becomes 1200 and the width -10.
Rect clipped(Rect r) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, ClientImage::Width), y1 = std::min(r.y + r.h, ClientImage::Height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool reachesPastAdvance(const CaptionGlyphs& g, unsigned char c) {
    if (c < CaptionGlyphs::First || c > CaptionGlyphs::Last) return false;
    const uint8_t* cell = g.cells + size_t(c - CaptionGlyphs::First) * g.width * g.height;
    for (int y = 0; y < g.height; ++y)
        for (int x = g.advance; x < g.width; ++x)
            if (cell[y * g.width + x]) return true;
    return false;
}

}  // namespace

ClientImage::ClientImage() : pixels_(size_t(Width) * Height, Background) {}

void ClientImage::touch(Rect r) {
    r = clipped(r);
    if (r.empty()) return;
    if (changed_.empty()) {
        changed_ = r;
        return;
    }
    // One box must cover both parts, so it may take in unchanged pixels: 10 x 10 areas at x = 0
    // and x = 100 in the same rows give a box 110 wide.
    const int x0 = std::min(changed_.x, r.x), y0 = std::min(changed_.y, r.y);
    const int x1 = std::max(changed_.x + changed_.w, r.x + r.w), y1 = std::max(changed_.y + changed_.h, r.y + r.h);
    changed_ = {x0, y0, x1 - x0, y1 - y0};
}

Rect ClientImage::takeChanged() {
    const Rect r = changed_;
    changed_ = Rect{};
    return r;
}

void ClientImage::fill(int x, int y, int w, int h, uint32_t colour) {
    const Rect r = clipped({x, y, w, h});
    if (r.empty()) return;
    for (int row = r.y; row < r.y + r.h; ++row)
        std::fill_n(pixels_.begin() + std::ptrdiff_t(row) * Width + r.x, r.w, colour);
    touch(r);
}

void ClientImage::put(const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y, int w, int h) {
    const Rect r = clipped({x, y, w, h});
    if (r.empty()) return;
    for (int row = r.y; row < r.y + r.h; ++row) {
        // The source row is counted from the unclipped y and h, so a picture partly outside is cut
        // off rather than shifted or squeezed.
        const uint32_t* from = source + size_t(stretchSourceRow(row - y, sourceHeight, h)) * size_t(sourceWidth);
        uint32_t* to = pixels_.data() + size_t(row) * Width;
        // At equal widths the row is copied as it is; r.x - x skips the source columns clipped at
        // the left.
        if (w == sourceWidth) {
            std::copy_n(from + (r.x - x), r.w, to + r.x);
            continue;
        }
        for (int col = r.x; col < r.x + r.w; ++col) to[col] = from[int64_t(col - x) * sourceWidth / w];
    }
    touch(r);
}

int ClientImage::textWidth(std::string_view text) {
    const CaptionGlyphs& g = captionGlyphs();
    if (text.empty()) return 0;
    // Only the last glyph needs the extra pixel, since an earlier one reaches into the cell that
    // follows it.
    return int(text.size()) * g.advance + (reachesPastAdvance(g, text.back()) ? 1 : 0);
}

void ClientImage::drawText(int x, int y, std::string_view text) {
    const CaptionGlyphs& g = captionGlyphs();
    const int width = textWidth(text);
    const Rect r = clipped({x, y, width, g.height});
    if (r.empty()) return;
    // The levels of the line: a glyph that reaches into the next cell keeps
    // the darker of the two.
    std::vector<uint8_t> levels(size_t(width) * g.height, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Skipping the character still uses up its cell, because positions come from i; the cell
        // stays blank.
        if (c < CaptionGlyphs::First || c > CaptionGlyphs::Last) continue;
        const uint8_t* cell = g.cells + size_t(c - CaptionGlyphs::First) * g.width * g.height;
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                const int at = int(i) * g.advance + col;
                // Without this stop, the last glyph's columns past the line's width would land at
                // the start of the next row of levels.
                if (at >= width) break;
                uint8_t& level = levels[size_t(row) * width + at];
                level = std::max(level, cell[row * g.width + col]);
            }
    }
    for (int row = r.y; row < r.y + r.h; ++row)
        for (int col = r.x; col < r.x + r.w; ++col) {
            // Levels are inverted to give black on white: level 0 becomes 255, level 55 becomes
            // 200 (0xC8), and level 255 becomes 0.
            const uint32_t grey = 255u - levels[size_t(row - y) * width + (col - x)];
            pixels_[size_t(row) * Width + col] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    touch(r);
}

}  // namespace vedrik
