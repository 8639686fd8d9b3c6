#include "pipeline/surfaces.h"

#include "pipeline/large_pages.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct SurfaceBlock {
    uint32_t depth[FramePixels];
    uint32_t frame[FramePixels];
};
static_assert(sizeof(SurfaceBlock::depth) % 64 == 0);

constinit LargePageStorage<sizeof(SurfaceBlock)> surfaceStorage{};
}  // namespace

constinit uint32_t* FrameBuffer = nullptr;
constinit uint32_t* DepthBuffer = nullptr;
constinit ViewState view;

void placeSurfaces() {
    if (DepthBuffer) return;
    SurfaceBlock& block = largePageBlock<SurfaceBlock>(surfaceStorage);
    DepthBuffer = block.depth;
    FrameBuffer = block.frame;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
