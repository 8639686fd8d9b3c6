#pragma once
// Channel-wise maximum of two packed colours (blue, green, red bytes).
#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline uint32_t maxChannels(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= (ca > cb ? ca : cb) << shift;
    }
    return out;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
