#pragma once
// Element types of the mesh, shared by every flavour (plain data, no code).
#include <cstdint>

namespace vedrik {

struct Float3 {
    float x, y, z;
};
static_assert(sizeof(Float3) == 12);

// Three vertex indices; their order fixes the orientation of the face normal.
struct Face {
    uint16_t a, b, c;
};
static_assert(sizeof(Face) == 6);

// Texture coordinate of a vertex: u is the column, v the row of a 512 x 512 map.
struct TexCoord {
    int16_t u, v;
};
static_assert(sizeof(TexCoord) == 4);

}  // namespace vedrik
