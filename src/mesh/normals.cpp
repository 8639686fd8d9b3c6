#include "mesh/normals.h"

#include "core/vector_ops.h"
#include "mesh/mesh_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
// Per vertex, the number of faces that use it; the sums build up in
// mesh.vertexNormals itself.
uint16_t faceUseCount[MaxVertices];
}  // namespace

void computeFaceNormals() {
    for (int j = 0; j < mesh.faceCount; ++j) {
        const Face& f = mesh.faces[j];
        const Float3 a = mesh.vertices[f.a], b = mesh.vertices[f.b], c = mesh.vertices[f.c];
        Float3 n = cross(sub(b, a), sub(c, b));
        normalise(n);
        mesh.faceNormals[j] = n;
    }
}

void computeVertexNormals() {
    const int vertexCount = mesh.vertexCount;
    for (int v = 0; v < vertexCount; ++v) {
        mesh.vertexNormals[v] = Float3{0.0f, 0.0f, 0.0f};
        faceUseCount[v] = 0;
    }
    // One pass in face order: each face adds its normal once to each distinct
    // vertex it names, so every vertex sums its faces in face order.
    auto add = [](uint16_t v, const Float3& n) {
        Float3& sum = mesh.vertexNormals[v];
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
        ++faceUseCount[v];
    };
    for (int j = 0; j < mesh.faceCount; ++j) {
        const Face& f = mesh.faces[j];
        const Float3 n = mesh.faceNormals[j];
        add(f.a, n);
        if (f.b != f.a) add(f.b, n);
        if (f.c != f.a && f.c != f.b) add(f.c, n);
    }
    for (int v = 0; v < vertexCount; ++v) {
        Float3& normal = mesh.vertexNormals[v];
        if (faceUseCount[v] == 0) continue;  // unused: stays (0, 0, 0)
        const float count = float(faceUseCount[v]);
        normal = Float3{normal.x / count, normal.y / count, normal.z / count};
        normalise(normal);
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
