#include "pass_counter.h"

#include <algorithm>
#include <cstring>

#include "core/render_modes.h"
#include "core/surface_layout.h"

namespace vedrik::passes {

namespace {

bool farOff(const ProjectedCorner& c) {
    return c.x > FarCorner || c.x < -FarCorner || c.y > FarCorner || c.y < -FarCorner;
}

// Columns added on each side of the box. Rows never leave it: a triangle
// walks its rows from the top corner to the bottom one, a line goes from a to
// b. Columns mostly stay too, as edge steps truncate toward zero, but mode 8
// rounds its edge steps to nearest, so a long edge may overshoot its end
// corner by about one column per 512 rows (a column more after the floor).
int sideMargin(int height) { return 2 + height / 128; }

}  // namespace

PassCounter::PassCounter() : saved_(new uint32_t[FramePixels]) {}

long long PassCounter::renderCounting(const EngineApi& e) {
    depth_ = e.depthBuffer;
    passes_ = 0;
    e.renderFrameObserved(FaceObserver{&PassCounter::before, &PassCounter::after, this});
    return passes_;
}

void PassCounter::before(void* self, const ProjectedFace& f) {
    PassCounter& p = *static_cast<PassCounter*>(self);
    if (p.wholeFrames_ || farOff(f.a) || farOff(f.b) || farOff(f.c)) {
        p.left_ = 0, p.right_ = FrameWidth - 1, p.top_ = 0, p.bottom_ = FrameHeight - 1;
    } else {
        const int top = std::min({f.a.y, f.b.y, f.c.y}), bottom = std::max({f.a.y, f.b.y, f.c.y});
        const int margin = sideMargin(bottom - top);
        p.left_ = std::max(std::min({f.a.x, f.b.x, f.c.x}) - margin, 0);
        p.right_ = std::min(std::max({f.a.x, f.b.x, f.c.x}) + margin, FrameWidth - 1);
        p.top_ = std::max(top, 0);
        p.bottom_ = std::min(bottom, FrameHeight - 1);
        if (p.bottom_ < p.top_) p.right_ = p.left_ - 1;
    }
    if (p.right_ < p.left_) return;
    const int width = p.right_ - p.left_ + 1;
    uint32_t* out = p.saved_.get();
    for (int y = p.top_; y <= p.bottom_; ++y, out += width)
        std::memcpy(out, p.depth_ + y * FrameWidth + p.left_, size_t(width) * sizeof(uint32_t));
}

void PassCounter::after(void* self, const ProjectedFace&) {
    PassCounter& p = *static_cast<PassCounter*>(self);
    if (p.right_ < p.left_) return;
    const int width = p.right_ - p.left_ + 1;
    const uint32_t* was = p.saved_.get();
    long long changed = 0;
    for (int y = p.top_; y <= p.bottom_; ++y, was += width) {
        const uint32_t* now = p.depth_ + y * FrameWidth + p.left_;
        if (std::memcmp(now, was, size_t(width) * sizeof(uint32_t)) == 0) continue;
        for (int i = 0; i < width; ++i) changed += now[i] != was[i];
    }
    p.passes_ += changed;
}

long long coveredPixels(const EngineApi& e) {
    const uint32_t clear = depthClearValue(e.view->renderMode);
    return std::count_if(e.depthBuffer, e.depthBuffer + FramePixels, [clear](uint32_t d) { return d != clear; });
}

}  // namespace vedrik::passes
