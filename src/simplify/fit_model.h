#pragma once
// A model the engine refused as too large for its store, made to fit: its
// whole mesh (read again from the 3DS bytes, or the importer's mesh of a file
// of another format) simplified and written as the bytes of a 3DS file, which
// the engine then loads like any other and extracts again on F2.
#include <cstdint>
#include <string>

#include "io/encode_3ds.h"
#include "io/triangle_mesh.h"
#include "simplify/simplify_mesh.h"

namespace vedrik::simplify {

struct FittedModel {
    io::Bytes bytes;        // a 3DS file of the simplified mesh
    SimplifyResult report;  // the counts before and after, the error
    // Empty on success; otherwise the first line of a refusal, in the words
    // of the reader or the simplifier (the ceiling named where it was passed).
    std::string error;
    bool ok() const { return error.empty(); }
};

// `imported`, when it holds a mesh, is the model; otherwise the model is read
// whole from the 3DS bytes.
FittedModel fitModel(const uint8_t* bytes, uint32_t size, const io::TriangleMesh* imported = nullptr);

}  // namespace vedrik::simplify
