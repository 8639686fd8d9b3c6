#pragma once
// EnvCoord: the light-map coordinates of a rotated normal n, each component
// mapped from -1..1 to 0..510: round(n * 255 + 255), ties to even, with the
// product and the sum each rounded to float.
#include <xmmintrin.h>

#include <cstdint>

#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik {

struct EnvCoord {
    int16_t ex;  // from n.x
    int16_t ey;  // from n.y
};

}  // namespace vedrik

namespace vedrik::VEDRIK_FLAVOUR {

inline int16_t envComponent(float c) {
    const float scaled = c * 255.0f;
    const float shifted = scaled + 255.0f;
    // Converts in the default rounding mode, to nearest with ties to even.
    return int16_t(_mm_cvtss_si32(_mm_set_ss(shifted)));
}

inline EnvCoord envCoord(Float3 n) { return EnvCoord{envComponent(n.x), envComponent(n.y)}; }

}  // namespace vedrik::VEDRIK_FLAVOUR
