// Where the surfaces and the two scattered-read maps lie: each block on a
// 2 MiB boundary (so that its whole large pages can be large), its arrays
// back to back, and the engine's table of pointers for tools pointing at the
// same arrays once the engine is set up, which a second set-up leaves alone.
#include <cstdint>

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
    ASSERT_NE(DepthBuffer, nullptr);
    ASSERT_NE(EnvironmentMap, nullptr);
    EXPECT_TRUE(onLargePageBoundary(DepthBuffer));
    EXPECT_EQ(FrameBuffer, DepthBuffer + FramePixels);
    EXPECT_TRUE(onLargePageBoundary(EnvironmentMap));
    EXPECT_EQ(StripeTexture, EnvironmentMap + MapTexels);
}

TEST(FLAVOURED(SurfacePlacement), ToolTableNamesTheSameArrays) {
    uint32_t* const frame = FrameBuffer;
    uint32_t* const environment = EnvironmentMap;
    engineApi.setUp();
    resetEngine();
    EXPECT_EQ(FrameBuffer, frame);
    EXPECT_EQ(EnvironmentMap, environment);
    EXPECT_EQ(engineApi.frameBuffer, FrameBuffer);
    EXPECT_EQ(engineApi.depthBuffer, DepthBuffer);
    EXPECT_EQ(engineApi.environmentMap, EnvironmentMap);
    EXPECT_EQ(engineApi.stripeTexture, StripeTexture);
    EXPECT_EQ(engineApi.shadingMap, ShadingMap);
}
