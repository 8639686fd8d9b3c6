#pragma once
// What the map-addressing modes 4, 7 and 8 take per corner, and what their
// spans take per end.
#include <cstdint>

#include "core/projected_face.h"

namespace vedrik {

struct MapCorner {
    PackedXY xy;     // column high, row low
    int16_t depth;
    int16_t u, v;    // TexCoord: column and row of the height map or texture
    int16_t ex, ey;  // EnvCoord of the rotated normal
};

// One end of a span, every value in 24.8.
struct MapSpanEnd {
    int32_t u, v, ex, ey, depth;
};

}  // namespace vedrik
