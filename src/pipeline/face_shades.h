#pragma once
// The face colour of every face, looked up once per frame before the face
// loop of the modes that fill a face with one colour (1, 10). The lookups hit
// a map too large to stay in cache; done in one pass of independent loads
// they overlap, where one lookup per face in the loop stalls every face.
#include <cstdint>

#include "core/engine_state.h"
#include "core/mesh_store.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// engine.passes.faceShades[j]: flatFaceColour of the rotated normals of face j's corners.

// Fills engine.passes.faceShades for faces 0 .. count-1 (count at most MaxFaces).
void shadeFaces(int count);

}  // namespace vedrik::VEDRIK_FLAVOUR
