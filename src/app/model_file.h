#pragma once
// The model file: chosen once at start-up, read whole, kept for the whole run.
#include <cstdint>
#include <memory>
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik {

// The first line of the message for a file that cannot be read or is no 3DS
// file; the second line gives the path and the reason.
inline constexpr const char* ModelFileError = "Not an 3ds file or read error.";
// The first line for a file of another format that the importer could not read.
inline constexpr const char* ImportedModelError = "Could not read the model.";

struct ModelFile {
    std::unique_ptr<uint8_t[]> bytes;  // exactly `size` bytes
    uint32_t size = 0;
    std::string path;
    // Empty when the file can be used; otherwise why not, starting with the
    // path: "/tmp: a folder, not a file".
    std::string reason;
    // The first line of the message that goes with `reason`.
    const char* refusal = ModelFileError;
    // Read by the importer (any format but 3DS): `bytes` are then its mesh
    // written as a 3DS file, and `importedMesh` the mesh itself.
    bool imported = false;
    io::TriangleMesh importedMesh;
    bool ok() const { return reason.empty(); }
};

// Reads the whole file into one block of exactly its size (the shared reader:
// regular files only, up to its limit) and checks the 3DS signature, its first
// two bytes 0x4D 0x4D. Nothing else of the file is examined. A file of two
// bytes or more without the signature (of any size) goes to the importer
// instead, and its mesh is kept as a 3DS file. On failure no bytes are kept
// and `reason` says why.
ModelFile readModelFile(const char* path);

// The model file of the start-up: the path from the command line, or else the
// file chooser.
// A cancelled chooser ends the process silently with exit code 0; a missing
// chooser or an unusable file ends it with exit code 1 after a message box.
// The bytes must be kept for the whole run: the engine reads them in place.
ModelFile loadModelFile(const char* commandLinePath);

// The text shown for a model that cannot be shown: the first line as it
// stands, the reason on a second line.
std::string unusableModelText(const std::string& firstLine, const std::string& reason);
// Writes that text to stderr, shows it in a message box and ends the run with
// exit code 1 once the box is closed.
[[noreturn]] void refuseModel(const std::string& firstLine, const std::string& reason);

}  // namespace vedrik
