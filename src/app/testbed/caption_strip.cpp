/*
 * Draws the mode's caption at the left of the strip and one right-aligned line beside it. The
 * calls that change what that line should say set dirty_, and update weighs that flag against the
 * clock and the pause to decide whether to redraw. A notice goes before the numbers, and the
 * numbers before "paused".
 */
#include "app/testbed/caption_strip.h"

#include <algorithm>
#include <cstdio>

#include "core/render_modes.h"

namespace vedrik {

namespace {

// How long a notice stays, and how often the numbers line is redrawn.
constexpr double NoticeSeconds = 4.0;
constexpr double NumbersEverySeconds = 0.25;

int numbersLeft() { return 10 + ClientImage::textWidth(std::string(ModeCaptionLength, ' ')) + 16; }

}  // namespace

void CaptionStrip::drawCaption(ClientImage& image, RenderMode mode) const {
    image.drawText(10, 10, std::string_view(modeRow(mode).caption, ModeCaptionLength));
}

void CaptionStrip::wipe(ClientImage& image) {
    image.fill(0, 0, ClientImage::Width, ClientImage::StripHeight, ClientImage::Black);
    stripBlack_ = true;
    dirty_ = true;
}

void CaptionStrip::repainted() {
    stripBlack_ = false;
    dirty_ = true;
}

void CaptionStrip::toggleNumbers() {
    numbersShown_ = !numbersShown_;
    dirty_ = true;
}

void CaptionStrip::notice(const std::string& text, double now) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    notice_ = text;
    noticeUntil_ = now + NoticeSeconds;
    dirty_ = true;
}

void CaptionStrip::clearNotice() {
    if (notice_.empty()) return;
    notice_.clear();
    dirty_ = true;
}

// Erases with the colour the rest of the strip has now: black after wipe, the background after
// repainted.
void CaptionStrip::paintRight(ClientImage& image, int left) const {
    image.fill(left, 0, ClientImage::Width - left, ClientImage::StripHeight,
               stripBlack_ ? ClientImage::Black : ClientImage::Background);
}

void CaptionStrip::update(ClientImage& image, double now, bool paused, const std::function<std::string()>& numbers) {
    const int left = numbersLeft();
    if (!notice_.empty() && now >= noticeUntil_) {
        notice_.clear();
        dirty_ = true;
    }
    // The word "paused" stands alone while the numbers line is off.
    if (paused != pausedShown_) {
        pausedShown_ = paused;
        dirty_ = true;
    }
    const bool wanted = numbersShown_ || !notice_.empty() || paused;
    // Nothing to show: the old line is erased once, and with drawn_ false later calls paint
    // nothing until something is wanted again.
    if (!wanted) {
        if (drawn_) paintRight(image, left);
        drawn_ = false;
        dirty_ = false;
        shownText_.clear();
        return;
    }
    // Unchanged text waits out its quarter second: drawn at 10.0, it is left alone at 10.1 and
    // drawn again at 10.25.
    if (!dirty_ && drawn_ && now - drawnAt_ < NumbersEverySeconds) return;
    // Entering or leaving the pause sets dirty_ above, so the line is redrawn once at the change
    // and then holds.
    if (!dirty_ && drawn_ && paused) return;
    const std::string text = !notice_.empty() ? notice_ : numbersShown_ ? numbers() : std::string("paused");
    paintRight(image, left);
    // The text ends 10 pixels from the right edge; one too long for its place starts at `left` and
    // is cut at the image's edge, never covering the caption.
    image.drawText(std::max(left, ClientImage::Width - 10 - ClientImage::textWidth(text)), 10, text);
    drawn_ = true;
    drawnAt_ = now;
    shownText_ = text;
    dirty_ = false;
}

int CaptionStrip::waitMs(double now, int most) const {
    if (notice_.empty()) return most;
    // The cast cuts off part of a millisecond, so one is added: with 0.0004 s left the wait is 1
    // ms, not 0. `most` must be at least 1 for the clamp to be valid.
    return std::clamp(int((noticeUntil_ - now) * 1000) + 1, 1, most);
}

}  // namespace vedrik
