#include "pipeline/face_shades.h"

#include "lighting/light_maps.h"
#include "mesh/mesh_state.h"
#include "raster/flat_triangle.h"

namespace vedrik::VEDRIK_FLAVOUR {

uint32_t FaceShades[MaxFaces];

void shadeFaces(int count) {
    if (count > MaxFaces) count = MaxFaces;
    const Float3* n = mesh.transformedNormals;
    // First every face's index into the map, then the lookups alone: a loop
    // that small keeps many of its cache misses in flight at once.
    for (int j = 0; j < count; ++j) {
        const Face face = mesh.faces[j];
        FaceShades[j] = flatFaceIndex(n[face.a], n[face.b], n[face.c]);
    }
    for (int j = 0; j < count; ++j) FaceShades[j] = ShadingMap[FaceShades[j]] | 0xFF000000u;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
