#pragma once
// The caption strip above the frame: the mode's name at the left, and at the
// right the numbers line (F5), or a short notice in its place, or "paused"
// while the spin is held and the numbers line is off.
#include <functional>
#include <string>

#include "app/testbed/client_image.h"
#include "core/view_state.h"

namespace vedrik {

class CaptionStrip {
public:
    // The mode's name at (10, 10), over its 36 cells.
    void drawCaption(ClientImage& image, RenderMode mode) const;
    // Space: the strip black at once; the new name comes with the next frame.
    void wipe(ClientImage& image);
    // The window was repainted: the strip has the background colour again.
    void repainted();

    void toggleNumbers();
    bool numbersShown() const { return numbersShown_; }
    // Shows `text` in the numbers line's place for a few seconds (from
    // `now`), and on stdout.
    void notice(const std::string& text, double now);
    const std::string& currentNotice() const { return notice_; }
    // A key was pressed: its result replaces the notice at once.
    void clearNotice();
    // The numbers changed: the line is drawn again at the next update.
    void numbersChanged() { dirty_ = true; }

    // Redraws the numbers line, the notice or "paused" when it is due;
    // `numbers` gives the line's text. While `paused` the line stays as it is
    // unless something changed.
    void update(ClientImage& image, double now, bool paused, const std::function<std::string()>& numbers);
    // Milliseconds until the notice goes, at most `most`; `most` without one.
    int waitMs(double now, int most) const;
    // What the right of the strip shows now; empty when nothing.
    const std::string& shownText() const { return shownText_; }

private:
    void paintRight(ClientImage& image, int left) const;
    bool numbersShown_ = false;
    bool stripBlack_ = false;
    bool dirty_ = false;
    std::string notice_;
    double noticeUntil_ = 0;
    // The numbers line's place: right of the mode name's 36 cells, up to 10
    // pixels from the right edge.
    bool drawn_ = false;
    bool pausedShown_ = false;
    std::string shownText_;
    double drawnAt_ = -1;
};

}  // namespace vedrik
