// Byte products of two colours, and a texel shaded by a colour.
#include <cstdint>

#include "multilayer/modulate.h"
#include "support/flavoured_test.h"

using namespace vedrik::VEDRIK_FLAVOUR;

TEST(FLAVOURED(Modulate), ExamplesOfWhiteAndRedTexelsUnderColouredLight) {
    const uint32_t light = 0xFFC86432u;  // red 200, green 100, blue 50
    struct Case {
        uint32_t a, b, want;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, light, 0xFEC76331u},  // white: every channel one less
        {0xFFFF0000u, light, 0xFEC70000u},  // red texel shows only red
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFEFEFEFEu},
        {0x12345678u, 0u, 0u},
        {0x01020304u, 0x80808080u, 0x00010102u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modulate(c.a, c.b), c.want) << std::hex << c.a << " x " << c.b;
        EXPECT_EQ(modulate(c.b, c.a), c.want);
        EXPECT_EQ(modulateOne(c.a, c.b), c.want);
    }
}

TEST(FLAVOURED(Modulate), FourLanesMatchOneByOne) {
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 200; ++round) {
        alignas(16) uint32_t a[4], b[4], out[4];
        for (int k = 0; k < 4; ++k) a[k] = next(), b[k] = next();
        _mm_store_si128(reinterpret_cast<__m128i*>(out),
                        modulateFour(_mm_load_si128(reinterpret_cast<const __m128i*>(a)),
                                     _mm_load_si128(reinterpret_cast<const __m128i*>(b))));
        for (int k = 0; k < 4; ++k) ASSERT_EQ(out[k], modulate(a[k], b[k])) << "lane " << k;
    }
}

TEST(FLAVOURED(ShadeTexel), ChannelProductsWithTopByteZero) {
    struct Case {
        uint32_t texel, blue, green, red, want;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 50, 100, 200, 0x00C76331u},  // white: each channel one less
        {0xFFFF0000u, 50, 100, 200, 0x00C70000u},  // red: only red
        {0xFFFFFFFFu, 255, 255, 255, 0x00FEFEFEu}, // 255 on 255 gives 254
        {0x00FFFFFFu, 0, 255, 0, 0x0000FE00u},     // a channel of 0 gives 0
    };
    for (const Case& c : cases) EXPECT_EQ(shadeTexel(c.texel, c.blue, c.green, c.red), c.want) << std::hex << c.texel;
}
