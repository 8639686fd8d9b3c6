#pragma once
// The program-wide mesh of this flavour's engine.
#include "core/mesh_store.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

extern MeshStore mesh;
extern ModelBuffer modelBuffer;  // set once by the caller before extract3dsMesh

}  // namespace vedrik::VEDRIK_FLAVOUR
