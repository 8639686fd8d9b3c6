#include "pipeline/face_shades.h"

#include "mesh/mesh_state.h"
#include "raster/flat_triangle.h"

namespace vedrik::VEDRIK_FLAVOUR {

uint32_t FaceShades[MaxFaces];

void shadeFaces(int count) {
    if (count > MaxFaces) count = MaxFaces;
    const Float3* n = mesh.transformedNormals;
    for (int j = 0; j < count; ++j) {
        const Face face = mesh.faces[j];
        FaceShades[j] = flatFaceColour(n[face.a], n[face.b], n[face.c]);
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
