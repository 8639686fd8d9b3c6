// Face-loop steps of the modes with two maps or more (bump, Gouraud shading
// and texture, double texture, bump and texture): each gathers the face's
// per-corner inputs (position, depth, TexCoord, and EnvCoord or a shading-map
// colour from the rotated normal) and draws the face.
#include "core/engine_state.h"
#include "core/env_coord.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "pipeline/mode_steps.h"
#include "pipeline/vertex_shades.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

MapCorner mapCorner(const ProjectedCorner& c) {
    const EnvCoord e = envCoord(engine.mesh.transformedNormals[c.vertex]);
    const TexCoord t = engine.mesh.texCoords[c.vertex];
    return MapCorner{c.packed, c.depth, t.u, t.v, e.ex, e.ey};
}

// The corner's shading-map colour at column ex, row ey, as for Gouraud shading (looked
// up by shadeVertices before the face loop, the index masked there).
GouraudTextureCorner gouraudTextureCorner(const ProjectedCorner& c) {
    const TexCoord t = engine.mesh.texCoords[c.vertex];
    const uint32_t texel = engine.passes.vertexShades[c.vertex];
    return GouraudTextureCorner{c.packed, c.depth, int16_t(texel & 0xFF), int16_t((texel >> 8) & 0xFF),
                                int16_t((texel >> 16) & 0xFF), t.u, t.v};
}

}  // namespace

void stepBump(const RasterTarget& target, const ProjectedFace& f) {
    drawBumpTriangle(target, mapCorner(f.a), mapCorner(f.b), mapCorner(f.c), engine.maps.environment, engine.derived.heightSlopes);
}

void stepGouraudTexture(const RasterTarget& target, const ProjectedFace& f) {
    drawGouraudTextureTriangle(target, gouraudTextureCorner(f.a), gouraudTextureCorner(f.b), gouraudTextureCorner(f.c),
                               engine.maps.stripes);
}

void stepDoubleTexture(const RasterTarget& target, const ProjectedFace& f) {
    drawDoubleTextureTriangle(target, mapCorner(f.a), mapCorner(f.b), mapCorner(f.c), engine.maps.environment, engine.maps.stripes);
}

void stepBumpTexture(const RasterTarget& target, const ProjectedFace& f) {
    drawBumpTextureTriangle(target, mapCorner(f.a), mapCorner(f.b), mapCorner(f.c), engine.maps.environment, engine.derived.heightSlopes,
                            engine.maps.stripes);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
