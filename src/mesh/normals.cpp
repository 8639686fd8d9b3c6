/*
 * Derives face normals from the corner positions, then vertex normals as the average of the faces
 * around each vertex. computeFaceNormals must run first, since computeVertexNormals reads
 * engine.mesh.faceNormals.
 */
#include "mesh/normals.h"

#include "core/engine_state.h"
#include "core/vector_ops.h"

namespace vedrik::VEDRIK_FLAVOUR {

void computeFaceNormals() {
    for (int j = 0; j < engine.mesh.faceCount; ++j) {
        const Face& f = engine.mesh.faces[j];
        const Float3 a = engine.mesh.vertices[f.a], b = engine.mesh.vertices[f.b], c = engine.mesh.vertices[f.c];
        // Corner order sets the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and the reverse
        // order gives (0,0,-1).
        Float3 n = cross(sub(b, a), sub(c, b));
        normalise(n);
        engine.mesh.faceNormals[j] = n;
    }
}

void computeVertexNormals() {
    const int vertexCount = engine.mesh.vertexCount;
    for (int v = 0; v < vertexCount; ++v) {
        engine.mesh.vertexNormals[v] = Float3{0.0f, 0.0f, 0.0f};
        // Sums and counts both accumulate below, so values left from an earlier model would
        // distort the average.
        engine.faceUseCount[v] = 0;
    }
    // One pass in face order: each face adds its normal once to each distinct
    // vertex it names, so every vertex sums its faces in face order.
    auto add = [](uint16_t v, const Float3& n) {
        Float3& sum = engine.mesh.vertexNormals[v];
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
        ++engine.faceUseCount[v];
    };
    for (int j = 0; j < engine.mesh.faceCount; ++j) {
        const Face& f = engine.mesh.faces[j];
        const Float3 n = engine.mesh.faceNormals[j];
        add(f.a, n);
        // A face (5, 5, 7) adds once to vertex 5 and once to 7.
        if (f.b != f.a) add(f.b, n);
        if (f.c != f.a && f.c != f.b) add(f.c, n);
    }
    for (int v = 0; v < vertexCount; ++v) {
        Float3& normal = engine.mesh.vertexNormals[v];
        // Dividing by a zero count would give NaN.
        if (engine.faceUseCount[v] == 0) continue;  // unused: stays (0, 0, 0)
        const float count = float(engine.faceUseCount[v]);
        normal = Float3{normal.x / count, normal.y / count, normal.z / count};
        normalise(normal);
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
