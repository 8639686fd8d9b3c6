// The 16-bit generator: its sequence from state 0, its period, and one-value ranges.
#include <cstdint>

#include "core/rng16.h"
#include "support/flavoured_test.h"

using namespace vedrik::VEDRIK_FLAVOUR;

TEST(FLAVOURED(Rng16), SequenceFromStateZero) {
    const uint16_t states[] = {0x1249, 0x3492, 0x58DB, 0x7D64, 0x81F5, 0xA287, 0xE699, 0x2F1C};
    // Each result is floor(255 * state / 65536) with the state after the draw: 0x2F1C = 12060
    // gives 46.92, hence 46.
    const int32_t results[] = {18, 52, 88, 124, 129, 161, 229, 46};
    Rng16 g;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(g.next(0, 255), results[k]) << "draw " << k;
        EXPECT_EQ(g.state, states[k]) << "draw " << k;
    }
}

TEST(FLAVOURED(Rng16), StateReturnsToZeroAfter63331Steps) {
    Rng16 g;
    int steps = 0;
    // The state starts at 0, so the test must follow the first step; the bound ends the loop if 0
    // never returns.
    do {
        g.next(0, 1);
        ++steps;
    } while (g.state != 0 && steps < 70000);
    EXPECT_EQ(steps, 63331);
}

TEST(FLAVOURED(Rng16), OneValueRangeReturnsLoAndStillAdvances) {
    for (uint16_t lo : {uint16_t(0), uint16_t(1), uint16_t(220), uint16_t(32766)}) {
        Rng16 g, reference;
        for (int k = 0; k < 50; ++k) {
            // The reference draws from a wider range, so equal states show that the advance does
            // not depend on the range.
            reference.next(0, 255);
            ASSERT_EQ(g.next(lo, uint16_t(lo + 1)), lo);
            ASSERT_EQ(g.state, reference.state);
        }
    }
}

TEST(FLAVOURED(Rng16), ScaledRangesFollowTheState) {
    // lo + floor((hi - lo) * state / 65536) with the new state 0x1249 = 4681.
    struct Case {
        uint16_t lo, hi;
        int32_t want;
    };
    const Case cases[] = {{0, 800, 57}, {0, 1000, 71}, {220, 255, 222}, {100, 32767, 2433}};
    for (const Case& c : cases) {
        // A fresh generator makes each case use the first state: {220, 255} gives 220 + floor(35 *
        // 4681 / 65536) = 222.
        Rng16 g;
        EXPECT_EQ(g.next(c.lo, c.hi), c.want) << c.lo << ".." << c.hi;
    }
}
