#include "pipeline/surfaces.h"

#include "core/large_pages.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct SurfaceBlock {
    uint32_t depth[FramePixels];
    uint32_t frame[FramePixels];
};
static_assert(sizeof(SurfaceBlock::depth) % 64 == 0);

constinit LargePageStorage<sizeof(SurfaceBlock)> surfaceStorage{};
}  // namespace

constinit PlacedArray<uint32_t, FramePixels> FrameBuffer;
constinit PlacedArray<uint32_t, FramePixels> DepthBuffer;
constinit ViewState view;

void placeSurfaces() {
    if (DepthBuffer.placed()) return;
    SurfaceBlock& block = largePageBlock<SurfaceBlock>(surfaceStorage);
    DepthBuffer.array = &block.depth;
    FrameBuffer.array = &block.frame;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
