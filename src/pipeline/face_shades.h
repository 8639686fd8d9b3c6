#pragma once
// The face colour of every face, looked up once per frame before the face
// loop of the modes that fill a face with one colour (FaceShadesPass,
// core/render_modes.h). The lookups hit a map too large to stay in cache;
// done in one pass of independent loads they overlap, where one lookup per
// face in the loop stalls every face.
#include <cstdint>

#include "core/engine_state.h"
#include "core/mesh_store.h"
#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The face colour of the flat modes: the shading-map texel at row a, column b,
// a and b from the averages of the normals' x and y (in double), alpha 0xFF.
uint32_t flatFaceColour(Float3 na, Float3 nb, Float3 nc);
// The index of that texel in the shading map, a * 512 + b.
uint32_t flatFaceIndex(Float3 na, Float3 nb, Float3 nc);

// Fills engine.passes.faceShades[j] with flatFaceColour of the rotated normals
// of face j's corners, for faces 0 .. count-1 (count at most MaxFaces).
void shadeFaces(int count);
// The same for faces first .. end-1 alone, each face's colour the same
// whichever pair it falls in.
void shadeFaces(int first, int end);

}  // namespace vedrik::VEDRIK_FLAVOUR
