// The lighting tables are bit for bit the same in every flavour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/surface_layout.h"
#include "engine/engine_api.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"

using namespace vedrik;

namespace {

// Field by field: a Light has two padding bytes, whose contents memcmp
// would compare too (they differ between builds of the same assignment).
bool sameLights(const LightSet& a, const LightSet& b) {
    for (int i = 0; i < 3; ++i) {
        const Light &p = a.lights[i], &q = b.lights[i];
        if (std::memcmp(&p.direction, &q.direction, sizeof p.direction) != 0 ||
            std::memcmp(p.diffuse, q.diffuse, sizeof p.diffuse) != 0 ||
            std::memcmp(p.ambient, q.ambient, sizeof p.ambient) != 0 ||
            std::memcmp(p.specular, q.specular, sizeof p.specular) != 0 || p.sharpness != q.sharpness)
            return false;
    }
    return true;
}

void expectSameTables(const char* when) {
    const auto engines = test::supportedEngines();
    const EngineApi& ref = *engines[0];
    for (const EngineApi* e : engines) {
        SCOPED_TRACE(std::string(e->name) + " " + when);
        EXPECT_TRUE(sameLights(*e->lightSet, *ref.lightSet));
        EXPECT_EQ(std::memcmp(e->shadingMap, ref.shadingMap, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->environmentMap, ref.environmentMap, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->stripeTexture, ref.stripeTexture, MapTexels * 4), 0);
        EXPECT_EQ(std::memcmp(e->heightMap, ref.heightMap, MapTexels), 0);
    }
}

}  // namespace

TEST(LightingFlavours, TablesAgreeAtStartAndAfterSeededRandomLights) {
    for (const EngineApi* e : test::supportedEngines()) e->startEngineBuiltIn();
    expectSameTables("at start");
    for (const EngineApi* e : test::supportedEngines()) e->newRandomLightsSeeded(0x1234);
    expectSameTables("after random lights");
}
