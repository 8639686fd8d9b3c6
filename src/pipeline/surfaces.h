#pragma once
// Where the frame buffer and depth buffer of this flavour's engine lie
// (engine.surfaces, core/engine_state.h).
#include "core/engine_state.h"
#include "core/raster_target.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Both surfaces lie in one block on a large-page boundary (core/large_pages.h):
// the first three of its 2 MiB pages are large, the last 185 KiB small. The
// frame buffer follows the depth buffer directly: a pixel's colour lies
// 3,240,000 bytes after its depth, 64 bytes past a whole number of 4 KiB
// pages. (At a whole number, a read of a depth ahead would wait for the colour
// store with the same low address bits at nearly every group.)
//
// The boundary is known only at run time, so the two pointers of engine.surfaces are null until
// placeSurfaces sets them, as the engine's set-up (setUpEngine) does. Nothing
// of this flavour runs before that: a static initializer would run before the
// program has asked whether the processor has the flavour at all.

// Places both surfaces in their block and marks its large pages; once only.
void placeSurfaces();

// Both surfaces with every row: where a frame drawn on one thread goes.
inline RasterTarget wholeFrameTarget() {
    return RasterTarget{engine.surfaces.frame, engine.surfaces.depth, RowChunk{}};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
