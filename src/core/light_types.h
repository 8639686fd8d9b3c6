#pragma once
// The three lights and the 16-bit random generator, shared data layout.
#include <cstdint>

#include "core/mesh_types.h"

namespace vedrik {

// Channel weights are stored blue, green, red, spare: the byte order of a pixel.
enum Channel { Blue = 0, Green = 1, Red = 2 };

struct Light {
    Float3 direction;      // towards the light; unit length after normaliseLights
    uint16_t diffuse[4];   // b, g, r, spare
    uint16_t ambient[4];
    uint16_t specular[4];
    uint16_t sharpness;    // 255: 64th power in the highlight, otherwise 8th
};

inline constexpr int LightCount = 3;

struct LightSet {
    Light lights[LightCount];
};

}  // namespace vedrik
