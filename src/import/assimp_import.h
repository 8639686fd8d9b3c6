#pragma once
// The parsing side of the import helper: one file through the model library
// into a TriangleMesh in the axes of a 3DS file. Linked only into the helper
// program, never into the program or the engine.
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik::io {

struct AssimpImport {
    TriangleMesh mesh;
    std::string error;         // empty on success
    bool unknownFormat = false;  // no reader of the library knows the file
    bool zUp = false;          // the format's up axis was taken as Z (kept as is)
};

// Reads the file at `path`, handed to the library under that name so that
// the files a reader opens beside it resolve. Its name's extension picks
// the format, else the library's own content checks; a file whose content
// shows another format this code knows (GLB, glTF, PLY, STL, OFF, FBX,
// Collada) is read as that format, from its bytes.
AssimpImport importWithAssimp(const std::string& path);

}  // namespace vedrik::io
