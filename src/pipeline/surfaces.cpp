/*
 * Reserves static storage for both surfaces and points engine.surfaces into it.
 */
#include "pipeline/surfaces.h"

#include "core/engine_state.h"
#include "core/large_pages.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct SurfaceBlock {
    uint32_t depth[FramePixels];
    uint32_t frame[FramePixels];
};
// Whole 64-byte units of depth keep frame 64-byte aligned too.
static_assert(sizeof(SurfaceBlock::depth) % 64 == 0);

constinit LargePageStorage<sizeof(SurfaceBlock)> surfaceStorage{};
}  // namespace


void placeSurfaces() {
    // Both pointers are set together, so checking depth covers frame.
    if (engine.surfaces.depth.placed()) return;
    SurfaceBlock& block = largePageBlock<SurfaceBlock>(surfaceStorage);
    engine.surfaces.depth.array = &block.depth;
    engine.surfaces.frame.array = &block.frame;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
