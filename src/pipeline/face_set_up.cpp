/*
 * Gives each face of a range its row span and, on request, its flat colour, reading shared results
 * for vertices in the worker's own range and recomputing the others from the mesh.
 */
#include "pipeline/face_set_up.h"

#include "core/engine_state.h"
#include "pipeline/face_shades.h"
#include "pipeline/project_vertices.h"
#include "pipeline/transform.h"

namespace vedrik::VEDRIK_FLAVOUR {

void setUpFaces(int first, int end, const OwnVertices& own, bool shade, FaceRows* rows) {
    const FrameTurn turn = frameTurn(own.frameCounter, own.builtInModel);
    const ProjectedCorner* projected = engine.passes.projectedVertices;
    const Float3* turnedNormals = engine.mesh.transformedNormals;
    // Half-open: with first 100 and end 200, vertex 199 is read from the shared arrays, while 200
    // is recomputed because its entry may not be written yet.
    auto mine = [&own](uint16_t v) { return v >= own.first && v < own.end; };
    auto corner = [&](uint16_t v) {
        return mine(v) ? projected[v] : projectCorner(turnOne(engine.mesh.vertices[v], turn), own.scale, v);
    };
    auto normal = [&](uint16_t v) { return mine(v) ? turnedNormals[v] : turnOne(engine.mesh.vertexNormals[v], turn); };
    for (int j = first; j < end; ++j) {
        const Face f = engine.mesh.faces[j];
        rows[j] = faceRows(corner(f.a), corner(f.b), corner(f.c));
        // Normals are touched only here, so the own range's turned normals must be ready only when
        // shade is set.
        if (shade) engine.passes.faceShades[j] = flatFaceColour(normal(f.a), normal(f.b), normal(f.c));
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
