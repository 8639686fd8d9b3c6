#include "import/mesh_refusal.h"

#include <cstdint>
#include <vector>

#include "import/triangle_wire.h"

namespace vedrik::io {

namespace {

// Whether any face has three corners that are not on one line: a model of
// only such faces (one vertex used by every corner, repeated corners) would
// be drawn as an empty frame.
bool hasFaceWithArea(const TriangleMesh& mesh) {
    const std::vector<float>& p = mesh.positions;
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        const float* a = &p[3 * size_t(mesh.indices[f])];
        const float* b = &p[3 * size_t(mesh.indices[f + 1])];
        const float* c = &p[3 * size_t(mesh.indices[f + 2])];
        double u[3], v[3];
        for (int k = 0; k < 3; ++k) {
            u[k] = double(b[k]) - double(a[k]);
            v[k] = double(c[k]) - double(a[k]);
        }
        if (u[1] * v[2] != u[2] * v[1] || u[2] * v[0] != u[0] * v[2] || u[0] * v[1] != u[1] * v[0]) return true;
    }
    return false;
}

}  // namespace

std::string meshRefusal(const TriangleMesh& mesh) {
    if (mesh.faceCount() > ImportFaceCeiling || 12 * uint64_t(mesh.vertexCount() + mesh.faceCount()) > ImportByteCeiling)
        return "the model has " + std::to_string(mesh.vertexCount()) + " vertices and " +
               std::to_string(mesh.faceCount()) + " faces, more than the limit of " + ImportFaceCeilingText + " or " +
               ImportByteCeilingText;
    if (!hasFaceWithArea(mesh)) return "the model has no face with an area";
    return {};
}

}  // namespace vedrik::io
