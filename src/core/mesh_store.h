#pragma once
// The one object shown: fixed-capacity arrays, filled by a loader, completed
// by the normal and texture-coordinate steps, and rotated every frame.
#include <cstdint>

#include "core/mesh_types.h"

namespace vedrik {

// Every face needs a 12-byte face normal in a 100000-byte array, so faces are
// bounded by the face-normal array, not by the face array.
inline constexpr int MaxVertices = 8333;
inline constexpr int MaxFaces = 8333;

struct MeshStore {
    uint16_t vertexCount;
    uint16_t faceCount;
    Float3 vertices[8333];
    Face faces[16666];
    Float3 faceNormals[8333];
    Float3 vertexNormals[8333];
    TexCoord texCoords[25000];
    Float3 transformedVertices[8333];
    Float3 transformedNormals[8333];
};

// The model file as read: never changed, read in place by the extraction.
struct ModelBuffer {
    const uint8_t* bytes;
    uint32_t size;
};

}  // namespace vedrik
