#pragma once
// The window's client area as the test bed draws it: 1200 x 705 pixels of
// 0xAARRGGBB, the caption strip in the top 30 rows and the frame below. Each
// drawing call adds its rectangle to the part changed since the shell last
// showed the image.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vedrik {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class ClientImage {
public:
    static constexpr int Width = 1200;
    static constexpr int Height = 705;
    static constexpr int StripHeight = 30;
    // The window's background colour, as a desktop draws scroll bars: light grey.
    static constexpr uint32_t Background = 0xFFC8C8C8;
    static constexpr uint32_t Black = 0xFF000000;

    ClientImage();

    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * Width + size_t(x)]; }

    void fill(int x, int y, int w, int h, uint32_t colour);
    // A `sourceWidth` x `sourceHeight` image stretched into the rectangle at
    // (x, y) of size w x h, each pixel the source pixel under its centre.
    void put(const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y, int w, int h);
    // One line of text with its first cell at (x, y): black on white, one
    // cell per character; characters outside printable ASCII are blanks.
    void drawText(int x, int y, std::string_view text);
    // The width in pixels drawText gives `text`.
    static int textWidth(std::string_view text);

    // The part changed since the last call, which forgets it.
    Rect takeChanged();
    Rect changed() const { return changed_; }

private:
    void touch(Rect r);
    std::vector<uint32_t> pixels_;
    Rect changed_;
};

}  // namespace vedrik
