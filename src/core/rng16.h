#pragma once
// The program's 16-bit pseudo-random generator.
#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct Rng16 {
    uint16_t state = 0;
    // Advances the state; returns lo .. hi-1 for lo < hi.
    int32_t next(uint16_t lo, uint16_t hi);
    // The low 16 bits of the processor's time-stamp counter.
    void seedFromClock();
};

}  // namespace vedrik::VEDRIK_FLAVOUR
