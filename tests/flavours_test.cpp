/*
 * Checks the table of engines, one per SIMD flavour: its order, its lookup by option name, and the
 * choice of a flavour this processor can run. It also checks that a usable engine has its buffers
 * in place before any start call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/surface_layout.h"
#include "flavours/flavours.h"

using namespace vedrik;

TEST(Flavours, NamesAndOptionsMatchTheFourEngines) {
    const char* names[] = {"SSE2", "SSE3", "SSE4.1", "AVX"};
    const char* options[] = {"sse2", "sse3", "sse4.1", "avx"};
    auto engines = allEngines();
    ASSERT_EQ(engines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(engines[i]->name, names[i]);
        EXPECT_STREQ(flavourName(engines[i]->flavour), names[i]);
        EXPECT_EQ(engineByOption(options[i]), engines[i]);
    }
    // An unknown option gives null, so callers must test the result before using it.
    EXPECT_EQ(engineByOption("mmx"), nullptr);
}

TEST(Flavours, BestEngineRunsHereAndSse2AlwaysDoes) {
    EXPECT_TRUE(flavourSupported(SimdFlavour::SSE2));
    EXPECT_TRUE(flavourSupported(bestEngine().flavour));
}

// The tools read the surfaces and maps through the table straight after
// taking an engine, before starting it.
TEST(Flavours, EnginesThisProcessorRunsComeSetUp) {
    for (const EngineApi* e : allEngines()) {
        if (!flavourSupported(e->flavour)) continue;
        ASSERT_NE(e->depthBuffer, nullptr) << e->name;
        ASSERT_NE(e->environmentMap, nullptr) << e->name;
        // Colour follows depth directly, FramePixels elements on, so the two surfaces must stay in
        // one block.
        EXPECT_EQ(e->frameBuffer, e->depthBuffer + FramePixels) << e->name;
        EXPECT_EQ(e->stripeTexture, e->environmentMap + MapTexels) << e->name;
    }
    EXPECT_NE(bestEngine().frameBuffer, nullptr);
}
