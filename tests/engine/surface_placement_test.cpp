// Where the surfaces and the two scattered-read maps lie: each block on a
// 2 MiB boundary (so that its whole large pages can be large), its arrays
// back to back, and the engine's table of pointers for tools pointing at the
// same arrays once the engine is set up, which a second set-up leaves alone.
#include <cstdint>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "engine/engine_api.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {
bool onLargePageBoundary(const void* p) { return reinterpret_cast<uintptr_t>(p) % (uintptr_t(1) << 21) == 0; }
}  // namespace

TEST(FLAVOURED(SurfacePlacement), BlocksOnLargePageBoundariesArraysBackToBack) {
    ASSERT_NE(engine.surfaces.depth, nullptr);
    ASSERT_NE(engine.maps.environment, nullptr);
    EXPECT_TRUE(onLargePageBoundary(engine.surfaces.depth));
    EXPECT_EQ(engine.surfaces.frame, engine.surfaces.depth + FramePixels);
    EXPECT_TRUE(onLargePageBoundary(engine.maps.environment));
    EXPECT_EQ(engine.maps.stripes, engine.maps.environment + MapTexels);
}

TEST(FLAVOURED(SurfacePlacement), ToolTableNamesTheSameArrays) {
    uint32_t* const frame = engine.surfaces.frame;
    uint32_t* const environment = engine.maps.environment;
    engineApi.setUp();
    resetEngine();
    EXPECT_EQ(engine.surfaces.frame, frame);
    EXPECT_EQ(engine.maps.environment, environment);
    EXPECT_EQ(engineApi.frameBuffer, engine.surfaces.frame);
    EXPECT_EQ(engineApi.depthBuffer, engine.surfaces.depth);
    EXPECT_EQ(engineApi.environmentMap, engine.maps.environment);
    EXPECT_EQ(engineApi.stripeTexture, engine.maps.stripes);
    EXPECT_EQ(engineApi.shadingMap, engine.maps.shading);
}
