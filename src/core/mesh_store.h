#pragma once
// The one object shown: fixed-capacity arrays, filled by a loader, completed
// by the normal and texture-coordinate steps, and rotated every frame.
#include <cstdint>

#include "core/mesh_types.h"

namespace vedrik {

// The store's limits: 8333 twelve-byte elements (a vertex, a normal) fit in
// 100000 bytes. A face has a face normal, so faces are bounded like vertices.
inline constexpr int MaxVertices = 8333;
inline constexpr int MaxFaces = 8333;

// Element i of the per-vertex arrays belongs to vertex i, element j of the
// per-face ones to face j; elements past the counts are never read.
struct MeshStore {
    uint16_t vertexCount;
    uint16_t faceCount;
    Float3 vertices[MaxVertices];
    Face faces[MaxFaces];
    Float3 faceNormals[MaxFaces];
    Float3 vertexNormals[MaxVertices];
    TexCoord texCoords[MaxVertices];
    Float3 transformedVertices[MaxVertices];
    Float3 transformedNormals[MaxVertices];
};

// The model file as read: never changed, read in place by the extraction.
struct ModelBuffer {
    const uint8_t* bytes;
    uint32_t size;
};

}  // namespace vedrik
