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

// The helper's main: its exit code.
int runImportHelper(int argc, char** argv, ModelReader readModel);

}  // namespace vedrik::io
