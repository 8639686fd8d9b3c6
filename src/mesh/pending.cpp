// Placeholders until the mesh operations land; each is removed as it is built.
#include "mesh/built_in_model.h"
#include "mesh/centre_and_scale.h"
#include "mesh/extract_3ds.h"
#include "mesh/normals.h"
#include "mesh/spherical_tex_coords.h"
#include "mesh/vector_ops.h"

namespace vedrik::VEDRIK_FLAVOUR {

ExtractResult extract3dsMesh() { return ExtractResult{}; }
void loadBuiltInModel() {}
void centreAndScale() {}
void computeFaceNormals() {}
void computeVertexNormals() {}
void computeSphericalTexCoords() {}

}  // namespace vedrik::VEDRIK_FLAVOUR
