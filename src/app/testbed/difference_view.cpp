/*
 * Compares two engines' surfaces pixel by pixel, giving both a picture of the differences and
 * their count.
 */
#include "app/testbed/difference_view.h"

#include "core/surface_layout.h"

namespace vedrik {

int differenceView(Surfaces32 shown, Surfaces32 other, uint32_t* out, int pixels, bool depthToo) {
    int differing = 0;
    for (int i = 0; i < pixels; ++i) {
        const bool differs = shown.frame[i] != other.frame[i] || (depthToo && shown.depth[i] != other.depth[i]);
        differing += differs;
        // The mask drops the bits that the shift moves in from the neighbouring channel: 0xC8
        // becomes 0x32 in its own byte.
        out[i] = differs ? DifferenceColour : 0xFF000000 | ((shown.frame[i] >> 2) & 0x3F3F3F);
    }
    return differing;
}

void DifferenceView::compare(const EngineApi& e, const EngineApi& other) {
    image_.resize(FramePixels);
    differing_ = differenceView({e.frameBuffer, e.depthBuffer}, {other.frameBuffer, other.depthBuffer}, image_.data(),
                                FramePixels, step_ != DifferenceStep::ColourOnly);
}

}  // namespace vedrik
