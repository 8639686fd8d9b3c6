#pragma once
// The parsing side of the import helper: one file through the model library
// into a TriangleMesh in the axes of a 3DS file. Linked only into the helper
// program and the fuzzer, never into the program or the engine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik::io {

struct AssimpImport {
    TriangleMesh mesh;
    std::string error;         // empty on success
    bool unknownFormat = false;  // no reader of the library knows the file
    bool zUp = false;          // the format's up axis was taken as Z (kept as is)
};

// Reads the file at `path`. The format is picked by the file's content
// where it has a signature this code knows, else by its name's extension,
// else by the library's own content checks.
AssimpImport importWithAssimp(const std::string& path);

// The same from bytes in memory, the format named by `extension` (the
// fuzzer's way in; formats that refer to other files cannot be read so).
AssimpImport importWithAssimpFromMemory(const uint8_t* data, size_t size, const char* extension);

}  // namespace vedrik::io
