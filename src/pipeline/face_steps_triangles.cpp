// Face-loop steps of the triangle modes of one map or none (flat, Gouraud,
// environment, texture, flat with float depth): each derives its mode's
// per-corner inputs from the mesh and the maps and draws the face.
#include <cstdint>

#include "core/engine_state.h"
#include "core/env_coord.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/vertex_shades.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The face's colour, looked up by shadeFaces before the face loop.
uint32_t faceColour(const ProjectedFace& f) { return engine.passes.faceShades[f.face]; }

// The shading-map colour of a corner, looked up at row ey, column ex of its
// EnvCoord (by shadeVertices, before the face loop).
GouraudCorner shadedCorner(const ProjectedCorner& c) {
    const uint32_t texel = engine.passes.vertexShades[c.vertex];
    return GouraudCorner{c.packed, int16_t(texel & 0xFF), int16_t((texel >> 8) & 0xFF),
                         int16_t((texel >> 16) & 0xFF), c.depth};
}

TexturedCorner environmentCorner(const ProjectedCorner& c) {
    // Worked out per vertex by coordVertices, before the face loop.
    const EnvCoord e = engine.passes.vertexEnvCoords[c.vertex];
    return TexturedCorner{c.packed, TexCoord{e.ex, e.ey}, c.depth};
}

TexturedCorner textureCorner(const ProjectedCorner& c) {
    return TexturedCorner{c.packed, engine.mesh.texCoords[c.vertex], c.depth};
}

}  // namespace

void stepFlat(const RasterTarget& target, const ProjectedFace& f) {
    drawFlatTriangle(target, f.a.packed, f.b.packed, f.c.packed, f.a.depth, f.b.depth, f.c.depth,
                     faceColour(f));
}

void stepGouraud(const RasterTarget& target, const ProjectedFace& f) {
    drawGouraudTriangle(target, shadedCorner(f.a), shadedCorner(f.b), shadedCorner(f.c));
}

void stepEnvironment(const RasterTarget& target, const ProjectedFace& f) {
    drawTexturedTriangle(target, environmentCorner(f.a), environmentCorner(f.b), environmentCorner(f.c),
                         engine.maps.environment);
}

void stepTexture(const RasterTarget& target, const ProjectedFace& f) {
    drawTexturedTriangle(target, textureCorner(f.a), textureCorner(f.b), textureCorner(f.c), engine.maps.stripes);
}

void stepFlatFloatDepth(const RasterTarget& target, const ProjectedFace& f) {
    drawFlatTriangleFloatDepth(target, f.a.packed, f.b.packed, f.c.packed, f.a.depthF, f.b.depthF,
                               f.c.depthF, faceColour(f));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
