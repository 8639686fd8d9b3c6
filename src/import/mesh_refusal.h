#pragma once
// What the import helper refuses in a mesh the library read: one over the
// hard ceilings of triangle_wire.h, or one with no face of any area (it
// would be drawn as an empty frame). Shared by the native helper and the
// page's import worker, so both answer alike.
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik::io {

// Empty when the mesh may be sent; otherwise the reason, in words.
std::string meshRefusal(const TriangleMesh& mesh);

}  // namespace vedrik::io
