#pragma once
// What a model load reports: either a usable model, or why not, in words
// the shell can show as they stand.
#include <cstdint>

namespace vedrik {

enum class MeshError : uint8_t {
    None,
    TooLarge,           // more than MaxVertices vertices or MaxFaces faces in all
    RecordsPastChunk,   // a vertex or face count runs past the end of its chunk
    BadFaceIndex,       // a face names a vertex at or above vertexCount
    Empty,              // no vertices or no faces
    BadCoordinates,     // a coordinate that is not finite, or a box that cannot be centred and scaled
};

struct ExtractResult {
    MeshError error = MeshError::None;
    char message[160] = {};
    bool ok() const { return error == MeshError::None; }
};

}  // namespace vedrik
