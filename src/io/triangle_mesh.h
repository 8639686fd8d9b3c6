#pragma once
// A model as a plain list of triangles, of any size: what the importer of
// foreign formats hands back, what the simplifier takes and gives, and what
// is written out as a 3DS file for the engine to load like any other.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vedrik::io {

struct TriangleMesh {
    // x, y, z of each vertex, in the axes of a 3DS file (Z up): the engine
    // takes them exactly as it takes a 3DS vertex list.
    std::vector<float> positions;
    // Three vertex indices per face, in the file's face and corner order.
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size() / 3; }
    size_t faceCount() const { return indices.size() / 3; }
};

}  // namespace vedrik::io
