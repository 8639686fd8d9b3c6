#pragma once
// The check between loading a file model and completing it.
#include "flavour.h"
#include "mesh/extract_result.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Whether centreAndScale will leave every coordinate of the extracted mesh
// finite. The extraction copies coordinates bit for bit; a NaN or an
// infinity, or a box whose centre, half-extent or reciprocal scale overflows
// a float, would carry NaN into the normals, the texture coordinates and the
// conversions to integers that every mode makes. Such a model is refused
// with a message and the mesh is emptied.
ExtractResult checkCoordinates();

}  // namespace vedrik::VEDRIK_FLAVOUR
