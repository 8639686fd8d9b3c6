#pragma once
// The program-wide mesh of this flavour's engine.
#include "flavour.h"
#include "mesh/mesh_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

extern MeshStore mesh;
extern ModelBuffer modelBuffer;  // set once by the caller before extract3dsMesh

}  // namespace vedrik::VEDRIK_FLAVOUR
