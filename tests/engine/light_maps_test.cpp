// shadeLight and the two light maps built from the light set, and Tab's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/shade_lanes.h"
#include "support/flavoured_test.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

uint32_t texel(const uint32_t* map, int column, int row) { return map[row * MapSize + column]; }

uint32_t packed(const uint16_t w[4]) { return w[Blue] | w[Green] << 8 | w[Red] << 16; }

void buildInitialMaps() {
    engine.lightSet = initialLightSet();
    normaliseLights();
    buildShadingMap();
    buildEnvironmentMap();
}

}  // namespace

TEST(FLAVOURED(ShadeLight), EndPointsGiveSpecularAndScaledAmbient) {
    engine.lightSet = initialLightSet();
    // At t = 0: A * S / (D + A + S) per channel, rounded.
    const uint32_t atZero[3] = {0x010101u,   // 255/257, 255/257, 5/7
                                0x010001u,   // 255/257, 255/511, 255/257
                                0x371B10u};  // 1750/108, 7650/286, 17850/326
    for (int i = 0; i < 3; ++i) {
        const Light& l = engine.lightSet.lights[i];
        EXPECT_EQ(shadeLight(1.0, l), packed(l.specular)) << "light " << i;
        EXPECT_EQ(shadeLight(0.0, l), atZero[i]) << "light " << i;
    }
}

TEST(FLAVOURED(ShadeLight), HalvesRoundToEven) {
    // Ambient only: values 0.5, 1.5 and 2.5 in blue, green and red.
    Light l{};
    const uint16_t weights[4] = {1, 3, 5, 0};
    for (int k = 0; k < 4; ++k) l.ambient[k] = l.specular[k] = weights[k];
    EXPECT_EQ(shadeLight(0.0, l), 0x020200u);
}

TEST(FLAVOURED(ShadeLight), SharpnessTwoFiftyFiveNarrowsTheHighlight) {
    Light sharp = initialLightSet().lights[1];
    Light soft = sharp;
    sharp.sharpness = 255;
    for (double t : {0.5, 0.9, 0.97}) {
        uint32_t s = shadeLight(t, sharp), w = shadeLight(t, soft);
        for (int shift = 0; shift < 24; shift += 8) EXPECT_LE((s >> shift) & 0xFF, (w >> shift) & 0xFF) << t;
        EXPECT_LT((s >> 8) & 0xFF, (w >> 8) & 0xFF) << t;  // green: weights 255, 1, 255
    }
    EXPECT_EQ(shadeLight(1.0, sharp), shadeLight(1.0, soft));
    EXPECT_EQ(shadeLight(0.0, sharp), shadeLight(0.0, soft));
}

TEST(FLAVOURED(LightMaps), TexelsOfTheInitialLights) {
    buildInitialMaps();
    struct Case {
        const uint32_t* map;
        int column, row;
        uint32_t want;
    };
    const Case cases[] = {
        {engine.maps.shading, 256, 256, 0x005F8234u},      // light 0 has t = 1 exactly and is left out
        {engine.maps.shading, 257, 256, 0x005FFFFFu},      // light 0 passes just below 1
        {engine.maps.shading, 0, 0, 0u},                   // no light strictly inside (0, 1)
        {engine.maps.shading, 456, 256, 0x00644E14u},
        {engine.maps.environment, 256, 256, 0xFF37FFFFu},  // light 0's spot centre, red from light 2
        {engine.maps.environment, 0, 0, 0xFF011701u},      // ambient of light 0, light 1 far off
        {engine.maps.environment, 456, 256, 0xFF381C12u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texel(c.map, c.column, c.row), c.want)
            << (c.map == engine.maps.shading ? "shading" : "environment") << " (" << c.column << ", " << c.row << ")";
    }
}

TEST(FLAVOURED(LightMaps), TopByteIsZeroInShadingAndFullInEnvironment) {
    buildInitialMaps();
    for (int i = 0; i < MapTexels; ++i) {
        ASSERT_EQ(engine.maps.shading[i] >> 24, 0u) << i;
        ASSERT_EQ(engine.maps.environment[i] >> 24, 255u) << i;
    }
}

TEST(FLAVOURED(LightMaps), ZeroDirectionLightsLeaveShadingBlackAndCentreTheirSpots) {
    engine.lightSet = initialLightSet();
    for (Light& l : engine.lightSet.lights) l = initialLightSet().lights[0];
    for (Light& l : engine.lightSet.lights) l.direction = Float3{0.0f, 0.0f, 0.0f};
    normaliseLights();
    buildShadingMap();
    buildEnvironmentMap();
    for (int i = 0; i < MapTexels; ++i) ASSERT_EQ(engine.maps.shading[i], 0u) << i;
    EXPECT_EQ(texel(engine.maps.environment, 256, 256), 0xFF05FFFFu);  // specular 255, 255, 5
    EXPECT_EQ(texel(engine.maps.environment, 0, 0), 0xFF010101u);      // beyond the circle: ambient
    // The flat core reaches about 12.19 texels out; symmetric about the centre.
    EXPECT_EQ(texel(engine.maps.environment, 256 + 12, 256), 0xFF05FFFFu);
    EXPECT_NE(texel(engine.maps.environment, 256 + 13, 256), 0xFF05FFFFu);
    for (int k = 1; k < 256; k += 17) {
        EXPECT_EQ(texel(engine.maps.environment, 256 + k, 256), texel(engine.maps.environment, 256 - k, 256)) << k;
        EXPECT_EQ(texel(engine.maps.environment, 256 + k, 256), texel(engine.maps.environment, 256, 256 + k)) << k;
    }
}

TEST(FLAVOURED(ShadeLight), LanesForTheMapsGiveTheSameColours) {
    // Lights with weights over their whole ranges (and beyond, down to 1),
    // both sharpnesses, against t from 0 to 1 in fine steps and near the ends.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t lo, uint32_t hi) {
        seed = seed * 1664525u + 1013904223u;
        return uint16_t(lo + (seed >> 8) % (hi - lo + 1));
    };
    for (int n = 0; n < 64; ++n) {
        Light l{};
        for (int k = Blue; k <= Red; ++k) {
            l.specular[k] = next(1, 255);
            l.diffuse[k] = next(0, 255);
            l.ambient[k] = next(0, 255);
        }
        l.sharpness = n % 2 ? 255 : next(0, 254);
        const ShadeLanes lanes = shadeLanes(l);
        for (int i = 0; i <= 4096; ++i) {
            const double t = i / 4096.0;
            ASSERT_EQ(shadeLight(t, lanes), shadeLight(t, l)) << "light " << n << ", t " << t;
        }
        for (double t : {1e-300, 1e-9, 0.5 - 1e-16, 1.0 - 1e-16})
            ASSERT_EQ(shadeLight(t, lanes), shadeLight(t, l)) << "light " << n << ", t " << t;
    }
}

// Tab with a seed: three lights of unit length (drawn, then normalised), and
// both maps exactly as built afresh from those lights, different from the
// maps before. Again for a second Tab after the first.
TEST(FLAVOURED(LightMaps), SeededTabGivesUnitLightsAndTheMapsOfThoseLights) {
    startEngineBuiltIn();
    for (uint16_t seed : {uint16_t(1), uint16_t(4242), uint16_t(65535)}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint32_t> shadingBefore(engine.maps.shading, engine.maps.shading + MapTexels);
        newRandomLightsSeeded(seed);
        for (const Light& l : engine.lightSet.lights) {
            const Float3& d = l.direction;
            const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
            // Each component rounded to a float: within a few units of 2^-24.
            EXPECT_NEAR(length, 1.0, 4e-7);
        }
        const std::vector<uint32_t> shading(engine.maps.shading, engine.maps.shading + MapTexels);
        const std::vector<uint32_t> environment(engine.maps.environment.begin(),
                                                engine.maps.environment.begin() + MapTexels);
        EXPECT_NE(shading, shadingBefore) << "Tab left the shading map as it was";
        buildShadingMap();
        buildEnvironmentMap();
        EXPECT_TRUE(std::equal(shading.begin(), shading.end(), engine.maps.shading)) << "shading map";
        EXPECT_TRUE(std::equal(environment.begin(), environment.end(), engine.maps.environment.begin()))
            << "environment map";
    }
}
