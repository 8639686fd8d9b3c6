// Face-loop steps of the triangle modes 1, 2, 3, 5 and 10: each derives its
// mode's per-corner inputs from the mesh and the maps and draws the face.
#include <cstdint>

#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "mesh/mesh_state.h"
#include "pipeline/mode_steps.h"
#include "raster/env_coord.h"
#include "raster/flat_triangle.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

uint32_t faceColour(const ProjectedFace& f) {
    return flatFaceColour(mesh.transformedNormals[f.a.vertex], mesh.transformedNormals[f.b.vertex],
                          mesh.transformedNormals[f.c.vertex]);
}

}  // namespace

void stepFlat(const ProjectedFace& f) {
    drawFlatTriangle(f.a.packed, f.b.packed, f.c.packed, f.a.depth, f.b.depth, f.c.depth,
                     faceColour(f));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
