#pragma once
// The one way the program and every tool read a model file: the shared
// bounded reader, the 3DS signature (the first two bytes 0x4D 0x4D, nothing
// else of the file is examined), and for a file of any other format the
// import helper, whose mesh is kept written as a 3DS file. What comes back
// is the bytes of a 3DS file, which the engine reads in place, or why not:
// the two lines the window shows and the one line a tool prints.
#include <cstdint>
#include <memory>
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik {

// The first line of the message for a file that cannot be read or is no 3DS
// file; the second line gives the path and the reason.
inline constexpr const char* ModelFileError = "Not an 3ds file or read error.";
// The first line for every other file that cannot be used: one that neither
// begins with the signature nor is named .3ds (in any case), whatever went
// wrong (missing, a folder, a FIFO, a damaged file of another format).
inline constexpr const char* ImportedModelError = "Could not read the model.";

enum class ModelFormats {
    Any,      // 3DS, or any format the importer knows: the program and vedrik-render
    Only3ds,  // 3DS files alone, never the importer: the golden tool, the benchmarks, the soak run
};

struct ModelFile {
    std::unique_ptr<uint8_t[]> bytes;  // exactly `size` bytes
    uint32_t size = 0;
    std::string path;
    // Empty when the file can be used; otherwise why not, starting with the
    // path: "/tmp: a folder, not a file".
    std::string reason;
    // The first line of the message that goes with `reason`: ModelFileError
    // for a file that is or claims to be 3DS (by its signature or its name),
    // and for every refusal of ModelFormats::Only3ds; else ImportedModelError.
    const char* refusal = ModelFileError;
    // The refusal on one line, for a program without a window: `reason`, or
    // for a file the importer could not read "PATH: could not read the
    // model: WHY"; with ModelFormats::Only3ds a file without the signature
    // gives "PATH: Not an 3ds file or read error.".
    std::string line;
    // Read by the importer (any format but 3DS): `bytes` are then its mesh
    // written as a 3DS file, and `importedMesh` the mesh itself.
    bool imported = false;
    io::TriangleMesh importedMesh;
    bool ok() const { return reason.empty(); }
};

// Reads the whole file into one block of exactly its size (the shared reader:
// regular files only, up to its limit) and checks the 3DS signature. With
// ModelFormats::Any, a file of two bytes or more without the signature (of
// any size) goes to the importer instead. On failure no bytes are kept and
// `reason`, `refusal` and `line` say why.
ModelFile readModelFile(const std::string& path, ModelFormats formats = ModelFormats::Any);

}  // namespace vedrik
