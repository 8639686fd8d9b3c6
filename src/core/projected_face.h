#pragma once
// One face as the face loop hands it to the mode steps.
#include <cstdint>

namespace vedrik {

// Column in the high half, row in the low half, each a signed 16-bit integer.
using PackedXY = uint32_t;

inline PackedXY packXY(int16_t x, int16_t y) {
    return (uint32_t(uint16_t(x)) << 16) | uint16_t(y);
}
inline int16_t packedX(PackedXY p) { return int16_t(p >> 16); }
inline int16_t packedY(PackedXY p) { return int16_t(p & 0xFFFF); }
// The line modes take the halves exchanged: row high, column low.
inline PackedXY swapHalves(PackedXY p) { return (p << 16) | (p >> 16); }

// 16 bytes with no padding: one vector store or copy per corner.
struct ProjectedCorner {
    int16_t x;         // column, rounded half to even; -32768 when out of range
    int16_t y;         // row, likewise
    PackedXY packed;   // x high, y low
    int16_t depth;     // t.z * s + 1000, rounded likewise; smaller is nearer
    uint16_t vertex;   // index into transformedNormals and texCoords
    float depthF;      // the depth, rounded to float only
};
static_assert(sizeof(ProjectedCorner) == 16);

struct ProjectedFace {
    ProjectedCorner a, b, c;
    int32_t face;      // index of the face in the mesh's face list
};

// Lets a tool watch the face loop: `before` and `after` are called around the
// drawing of every face, with the face as the loop hands it to its mode.
struct FaceObserver {
    void (*before)(void* context, const ProjectedFace& face);
    void (*after)(void* context, const ProjectedFace& face);
    void* context;
};

}  // namespace vedrik
