#pragma once
// The record each engine keeps of what its surfaces may hold, which lets a
// clear cover the drawn region alone. Flavourless, so that an engine taking
// another's surfaces can take their record with them.
#include <cstdint>

#include "core/surface_layout.h"

namespace vedrik {

// Rows top to bottom and columns left to right of the frame, inclusive;
// empty when top > bottom.
struct DrawnRegion {
    int top, bottom, left, right;
};

inline constexpr DrawnRegion NothingDrawn{1, 0, 0, -1};
inline constexpr DrawnRegion WholeFrame{0, FrameHeight - 1, 0, FrameWidth - 1};

// What the next clear needs to know of the surfaces (pipeline/clear_frame.h),
// written by the clear at the start of each frame and by the frame's
// projection, which widens the drawn region before the face loop.
struct ClearRecord {
    // The region the surfaces may differ from their clear values in; at
    // start-up the whole frame.
    DrawnRegion drawnRegion = WholeFrame;
    // Outside drawnRegion the frame buffer is black unless a trail pass has
    // run over all of it since (frameFaded), and the depth buffer holds the
    // value of the last clear (depthCleared, once depthKnown). Only when these
    // hold does a clear of the region alone give the whole clear.
    bool frameFaded = true;
    bool depthKnown = false;
    uint32_t depthCleared = 0;
};

}  // namespace vedrik
