/*
 * Gives the two extern objects of mesh_state.h their single definition.
 */
#include "mesh/mesh_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

MeshStore mesh;
ModelBuffer modelBuffer;

}  // namespace vedrik::VEDRIK_FLAVOUR
