#pragma once
// The shading-map colour of every rotated vertex normal, looked up once per
// frame before the face loop of the modes that shade corners by it (their
// rows name VertexShadesPass, core/render_modes.h): each vertex is a corner
// of several faces, and the map is too large to stay in cache, so one pass of
// independent lookups beats one lookup per corner.
#include <cstdint>

#include "core/engine_state.h"
#include "core/env_coord.h"
#include "core/mesh_store.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// engine.passes.vertexShades[i]: the shading map at row ey, column ex of the EnvCoord of
// transformed normal i.

// Fills engine.passes.vertexShades for vertices 0 .. count-1 (count at most MaxVertices).
void shadeVertices(int count);
// The same for vertices first .. end-1 alone; each vertex's value is the same
// whichever group it falls in.
void shadeVertices(int first, int end);

// engine.passes.vertexEnvCoords[i]: the EnvCoord of transformed normal i,
// worked out once per frame for the modes that map corners by it directly
// (VertexEnvCoordsPass), instead of once for every corner that reaches the
// vertex.

// Fills engine.passes.vertexEnvCoords for vertices 0 .. count-1 (count at most MaxVertices).
void coordVertices(int count);
void coordVertices(int first, int end);

}  // namespace vedrik::VEDRIK_FLAVOUR
