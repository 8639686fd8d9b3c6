#pragma once
// The import helper's program, apart from the library call that reads the
// model, so that a test can run it with a stand-in for that call. It limits
// itself (address space, processor time, no core file), reads the one model
// named on its command line through `readModel`, and answers on its stdout
// in the stream of triangle_wire.h.
#include <string>

#include "import/assimp_import.h"

namespace vedrik::io {

using ModelReader = AssimpImport (*)(const std::string& path);

// The refusals of a model the library read: no triangles at all, and
// triangles that all lack an area.
inline constexpr const char* NoTriangleMeshReason = "The file holds no triangle mesh.";
inline constexpr const char* NoFaceWithAreaReason = "the model has no face with an area";

// The helper's main: its exit code.
int runImportHelper(int argc, char** argv, ModelReader readModel);

}  // namespace vedrik::io
