#pragma once
// The parts of a mesh store that start-up, F2 and an opened model build, up
// to the counts: not the per-frame arrays, not the elements past the counts.
#include <cstdint>
#include <vector>

#include "core/mesh_store.h"

namespace vedrik::test {

inline std::vector<uint8_t> builtMeshBytes(const MeshStore& m) {
    std::vector<uint8_t> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(&m.vertexCount, 2);
    add(&m.faceCount, 2);
    add(m.vertices, m.vertexCount * sizeof(Float3));
    add(m.faces, m.faceCount * sizeof(Face));
    add(m.faceNormals, m.faceCount * sizeof(Float3));
    add(m.vertexNormals, m.vertexCount * sizeof(Float3));
    add(m.texCoords, m.vertexCount * sizeof(TexCoord));
    return bytes;
}

}  // namespace vedrik::test
