// The lighting tables are bit for bit the same in every flavour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine_api.h"
#include "flavours/flavours.h"
#include "pipeline/surface_layout.h"

using namespace vedrik;

namespace {

void expectSameTables(const char* when) {
    const EngineApi& ref = *allEngines()[0];
    for (const EngineApi* e : allEngines()) {
        SCOPED_TRACE(std::string(e->name) + " " + when);
        EXPECT_EQ(std::memcmp(e->lightSet, ref.lightSet, sizeof(LightSet)), 0);
        EXPECT_EQ(std::memcmp(e->shadingMap, ref.shadingMap, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->environmentMap, ref.environmentMap, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->stripeTexture, ref.stripeTexture, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->heightMap, ref.heightMap, MapTexels), 0);
    }
}

}  // namespace

TEST(LightingFlavours, TablesAgreeAtStartAndAfterSeededRandomLights) {
    for (const EngineApi* e : allEngines()) e->startEngineBuiltIn();
    expectSameTables("at start");
    for (const EngineApi* e : allEngines()) e->newRandomLightsSeeded(0x1234);
    expectSameTables("after random lights");
}
