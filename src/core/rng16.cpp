#include "core/rng16.h"

#if defined(__EMSCRIPTEN__)
#include <chrono>
#else
#include <x86intrin.h>
#endif

namespace vedrik::VEDRIK_FLAVOUR {

int32_t Rng16::next(uint16_t lo, uint16_t hi) {
    uint16_t s = uint16_t(state + 0x9248u);
    state = uint16_t((s >> 3) | (s << 13));  // rotate right by 3 within 16 bits
    uint32_t span = uint16_t(hi - lo);
    uint32_t scaled = (span * uint32_t(state)) >> 16;
    return int16_t(uint16_t(lo + scaled));
}

#if defined(__EMSCRIPTEN__)
// WebAssembly has no time-stamp counter: the low bits of the finest clock.
void Rng16::seedFromClock() {
    state = uint16_t(std::chrono::steady_clock::now().time_since_epoch().count());
}
#else
void Rng16::seedFromClock() { state = uint16_t(__rdtsc()); }
#endif

}  // namespace vedrik::VEDRIK_FLAVOUR
