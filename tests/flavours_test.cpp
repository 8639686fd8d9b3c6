#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(engineByOption("mmx"), nullptr);
}

TEST(Flavours, BestEngineRunsHereAndSse2AlwaysDoes) {
    EXPECT_TRUE(flavourSupported(SimdFlavour::SSE2));
    EXPECT_TRUE(flavourSupported(bestEngine().flavour));
}
