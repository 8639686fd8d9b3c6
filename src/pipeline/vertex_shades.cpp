#include "pipeline/vertex_shades.h"

#include "lighting/light_maps.h"
#include "mesh/mesh_state.h"
#include "raster/env_coord.h"

namespace vedrik::VEDRIK_FLAVOUR {

uint32_t VertexShades[MaxVertices];
EnvCoord VertexEnvCoords[MaxVertices];

void shadeVertices(int count) {
    if (count > MaxVertices) count = MaxVertices;
    // First every vertex's index into the map, then the lookups alone: a
    // loop that small keeps many of its cache misses in flight at once.
    for (int i = 0; i < count; ++i) {
        const EnvCoord e = envCoord(mesh.transformedNormals[i]);
        // Masked so that no normal can address outside the map; a unit
        // normal's coordinates lie in 0 .. 510 and are unchanged by it.
        VertexShades[i] = (uint32_t(uint16_t(e.ey)) * MapSize + uint16_t(e.ex)) & MapIndexMask;
    }
    for (int i = 0; i < count; ++i) VertexShades[i] = ShadingMap[VertexShades[i]];
}

void coordVertices(int count) {
    if (count > MaxVertices) count = MaxVertices;
    for (int i = 0; i < count; ++i) VertexEnvCoords[i] = envCoord(mesh.transformedNormals[i]);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
