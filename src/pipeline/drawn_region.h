#pragma once
// The part of the surfaces that may hold drawn pixels: every routine draws
// inside the bounding box of the corners it is given (edges, spans and lines
// interpolate between them with steps truncated toward zero), so a frame
// draws inside the box of its projected vertices, cut to the frame. Not so
// when a vertex lies far off: the rasterizers take differences in 16 bits,
// which may wrap once a coordinate passes 16383 either way; then the whole
// frame counts as drawn.
#include "flavour.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Rows top to bottom and columns left to right, inclusive; empty when top >
// bottom.
struct DrawnRegion {
    int top, bottom, left, right;
};

inline constexpr DrawnRegion NothingDrawn{1, 0, 0, -1};
inline constexpr DrawnRegion WholeFrame{0, FrameHeight - 1, 0, FrameWidth - 1};

// The region of ProjectedVertices[0 .. count-1].
DrawnRegion regionOfVertices(int count);

// The region the surfaces may differ from their clear values in, to be
// cleared by the next frame; at start-up the whole frame.
extern DrawnRegion drawnRegion;
// Widens drawnRegion by the region of ProjectedVertices[0 .. count-1]; a frame
// does this before it draws.
void noteDrawnVertices(int count);
// The whole frame may hold anything: for code that wrote into the surfaces
// itself.
void forgetDrawnRegion();

}  // namespace vedrik::VEDRIK_FLAVOUR
