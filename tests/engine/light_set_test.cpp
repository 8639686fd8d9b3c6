// The light set: initial values, normalised directions, and the random draws.
#include <cmath>
#include <cstdint>

#include "core/engine_state.h"
#include "core/rng16.h"
#include "lighting/light_set.h"
#include "support/flavoured_test.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

// Compares with exact float equality, so the expected literals must be the very floats the code
// produces. A zero of either sign passes, which is why the zero-direction test looks at the sign
// bits separately.
void expectDirection(const Float3& d, float x, float y, float z) {
    EXPECT_EQ(d.x, x);
    EXPECT_EQ(d.y, y);
    EXPECT_EQ(d.z, z);
}

}  // namespace

TEST(FLAVOURED(LightSet), InitialDirectionsAfterNormalising) {
    engine.lightSet = initialLightSet();
    normaliseLights();
    // Lights 1 and 2 point along multiples of (-1, -1, -2) and (1, 1, -2), of length sqrt(6): 1 /
    // 2.4494897 = 0.4082483 and twice that is 0.8164966.
    expectDirection(engine.lightSet.lights[0].direction, 0.0f, 0.0f, -1.0f);
    expectDirection(engine.lightSet.lights[1].direction, -0.4082483f, -0.4082483f, -0.8164966f);
    expectDirection(engine.lightSet.lights[2].direction, 0.4082483f, 0.4082483f, -0.8164966f);
    const Light& l2 = engine.lightSet.lights[2];
    EXPECT_EQ(l2.diffuse[Blue], 13);
    EXPECT_EQ(l2.ambient[Red], 70);
    EXPECT_EQ(l2.specular[Blue], 25);
    for (const Light& l : engine.lightSet.lights) {
        EXPECT_EQ(l.sharpness, 5);
        // The OR of the three fourth weights is zero only if each of them is zero.
        EXPECT_EQ(l.diffuse[3] | l.ambient[3] | l.specular[3], 0);
    }
}

TEST(FLAVOURED(LightSet), ZeroDirectionStaysZeroUnderNormalising) {
    engine.lightSet = initialLightSet();
    engine.lightSet.lights[1].direction = Float3{0.0f, 0.0f, 0.0f};
    normaliseLights();
    const Float3& d = engine.lightSet.lights[1].direction;
    EXPECT_FALSE(std::signbit(d.x) || std::signbit(d.y) || std::signbit(d.z));
    expectDirection(d, 0.0f, 0.0f, 0.0f);
}

TEST(FLAVOURED(LightSet), DrawsOfLightZeroFromStateZeroInOrder) {
    // The first eight states from 0 are 0x1249, 0x3492, 0x58DB, 0x7D64,
    // 0x81F5, 0xA287, 0xE699, 0x2F1C: x, y, z, four specular, diffuse blue.
    engine.lightSet = initialLightSet();
    engine.rng.state = 0;
    drawLights();
    const Light& l = engine.lightSet.lights[0];
    // The expected numbers are the state scaled to a range: 0x1249 * 800 / 65536 gives 57 and
    // 0x3492 gives 164. The direction is longer than 1 here because drawLights leaves it
    // unnormalised.
    expectDirection(l.direction, (57 - 400) / 400.0f, (164 - 400) / 400.0f, -347 / 500.0f);
    EXPECT_EQ(l.specular[Blue], 237);
    EXPECT_EQ(l.specular[Green], 237);
    EXPECT_EQ(l.specular[Red], 242);
    // The fourth specular weight takes a draw of its own. Without it, diffuse blue would come from
    // 0xE699 instead of 0x2F1C, and every later value would shift.
    EXPECT_EQ(l.specular[3], 251);
    EXPECT_EQ(l.diffuse[Blue], 125);
    EXPECT_EQ(l.sharpness, 5);  // left as it was
    EXPECT_EQ(l.diffuse[3], 0);
}

TEST(FLAVOURED(LightSet), RandomLightsFaceTheViewerWithOrderedWeights) {
    // Steps of 997 give 66 seeds from 0 to 64805, all within the 16-bit state.
    for (uint32_t seed = 0; seed < 65536; seed += 997) {
        engine.lightSet = initialLightSet();
        engine.rng.state = uint16_t(seed);
        drawLights();
        for (const Light& l : engine.lightSet.lights) {
            ASSERT_LE(l.direction.z, 0.0f);
            ASSERT_GE(l.direction.x, -1.0f);
            ASSERT_LT(l.direction.x, 1.0f);
            // Only the three colour weights are ordered; the fourth is outside this rule, as light
            // 0 above has specular 251 there and diffuse 0.
            for (int k = Blue; k <= Red; ++k) {
                ASSERT_GE(l.ambient[k], 1);
                ASSERT_LT(l.ambient[k], l.diffuse[k]);
                ASSERT_LT(l.diffuse[k], l.specular[k]);
                ASSERT_LE(l.specular[k], 254);
            }
        }
    }
}
