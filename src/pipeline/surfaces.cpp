#include "pipeline/surfaces.h"

#include "pipeline/large_pages.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct SurfaceBlock {
    uint32_t depth[FramePixels];
    uint32_t frame[FramePixels];
};
static_assert(sizeof(SurfaceBlock::depth) % 64 == 0);

LargePageStorage<sizeof(SurfaceBlock)> surfaceStorage;

SurfaceBlock& placedSurfaces() { return largePageBlock<SurfaceBlock>(surfaceStorage); }
}  // namespace

uint32_t (&FrameBuffer)[FramePixels] = placedSurfaces().frame;
uint32_t (&DepthBuffer)[FramePixels] = placedSurfaces().depth;
ViewState view;

uint32_t* frameBufferStart() { return placedSurfaces().frame; }
uint32_t* depthBufferStart() { return placedSurfaces().depth; }

}  // namespace vedrik::VEDRIK_FLAVOUR
