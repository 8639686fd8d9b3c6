/*
 * Steps a 16-bit state by an add and a rotate, then scales it to a range without dividing.
 */
#include "core/rng16.h"

#include <x86intrin.h>

namespace vedrik::VEDRIK_FLAVOUR {

int32_t Rng16::next(uint16_t lo, uint16_t hi) {
    uint16_t s = uint16_t(state + 0x9248u);
    state = uint16_t((s >> 3) | (s << 13));  // rotate right by 3 within 16 bits
    uint32_t span = uint16_t(hi - lo);
    // From state 0 the step gives 4681, so next(0, 100) returns 7.
    uint32_t scaled = (span * uint32_t(state)) >> 16;
    return int16_t(uint16_t(lo + scaled));
}

void Rng16::seedFromClock() { state = uint16_t(__rdtsc()); }

}  // namespace vedrik::VEDRIK_FLAVOUR
