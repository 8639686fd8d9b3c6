// Face-loop steps of the three line modes: one line per face, from
// corner a to corner b (handed over b first); corner c plays no part.
#include <cstdint>

#include "core/engine_state.h"
#include "core/env_coord.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "pipeline/mode_steps.h"
#include "pipeline/vertex_shades.h"
#include "raster/gouraud_line.h"
#include "raster/textured_line.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The shading-map colour at row ey, column ex of the corner's EnvCoord, looked
// up by shadeVertices before the face loop.
GouraudLineEndpoint shadedEndpoint(const ProjectedCorner& c) {
    return GouraudLineEndpoint{swapHalves(c.packed), c.depth, engine.passes.vertexShades[c.vertex]};
}

TexturedLineEndpoint environmentEndpoint(const ProjectedCorner& c) {
    // Worked out per vertex by coordVertices, before the face loop.
    const EnvCoord e = engine.passes.vertexEnvCoords[c.vertex];
    return TexturedLineEndpoint{swapHalves(c.packed), c.depth, e.ex, e.ey};
}

TexturedLineEndpoint textureEndpoint(const ProjectedCorner& c) {
    const TexCoord t = engine.mesh.texCoords[c.vertex];
    return TexturedLineEndpoint{swapHalves(c.packed), c.depth, t.u, t.v};
}

}  // namespace

void stepGouraudLine(const RasterTarget& target, const ProjectedFace& f) {
    drawGouraudLine(target, shadedEndpoint(f.b), shadedEndpoint(f.a));
}

void stepEnvironmentLine(const RasterTarget& target, const ProjectedFace& f) {
    drawTexturedLine(target, environmentEndpoint(f.b), environmentEndpoint(f.a), engine.maps.environment);
}

void stepTextureLine(const RasterTarget& target, const ProjectedFace& f) {
    drawTexturedLine(target, textureEndpoint(f.b), textureEndpoint(f.a), engine.maps.stripes);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
