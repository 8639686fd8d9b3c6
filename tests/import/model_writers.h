#pragma once
// Writers of the foreign formats the tests read back through the importer.
// Each takes a mesh in the axes of a 3DS file (Z up) and writes it as a file
// of that format would hold it: Y-up formats get (x, z, -y), the inverse of
// the importer's turn to Z up, so that reading it back gives the mesh again.
// Coordinates are written with 9 significant digits, which give back the
// same float.
#include <cstdint>
#include <string>
#include <vector>

#include "io/triangle_mesh.h"

namespace vedrik::test {

using Bytes = std::vector<uint8_t>;

enum class Format { Obj, PlyAscii, PlyBinary, StlAscii, StlBinary, Off, Gltf, Glb };

struct FormatInfo {
    Format format;
    const char* name;
    const char* extension;
    bool yUp;
};

const std::vector<FormatInfo>& allFormats();

// The file's bytes.
Bytes writeModel(Format format, const io::TriangleMesh& mesh);

// The pieces of a glTF file, for hand-made scenes: the buffer of one mesh's
// positions (in the file's own axes) and 32-bit indices, and a file that
// holds it with the given "nodes" and "scenes" JSON (the mesh is mesh 0).
Bytes gltfBuffer(const std::vector<float>& positions, const std::vector<uint32_t>& indices);
std::string gltfJson(const std::vector<float>& positions, const std::vector<uint32_t>& indices,
                     const std::string& nodes, const std::string& scenes, bool embedBuffer = true);
// A GLB file: the JSON (written with no buffer uri) and the binary chunk.
Bytes glbFile(const std::string& json, const Bytes& binary);

std::string base64(const Bytes& bytes);

}  // namespace vedrik::test
