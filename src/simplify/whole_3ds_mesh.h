#pragma once
// The whole mesh of a 3DS file, of any size up to a ceiling, read into memory
// of its own for the simplifier: the engine's extraction's walk
// (mesh/walk_3ds.h) and its words, but into lists that grow, so a model past
// the store's capacity is read whole. The engine's store is not touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/triangle_mesh.h"
#include "mesh/extract_result.h"

namespace vedrik::simplify {

// A model beyond these is refused even for simplifying.
inline constexpr size_t WholeMeshCeiling = 10'000'000;  // vertices, and faces
inline constexpr const char* WholeMeshCeilingText = "10 million";

struct Whole3dsMesh {
    // Positions as the file holds them (X, Y, Z: the axes of a 3DS file);
    // three indices per face, each plus the vertices of the objects before.
    io::TriangleMesh mesh;
    MeshError error = MeshError::None;
    std::string message;  // the engine's words for the same fault; empty when ok
    bool ok() const { return error == MeshError::None; }
};

// Every object of the file in file order, as the extraction finds them: the
// first vertex list of each triangle mesh and the first face list after it.
// The faults the extraction reports (a list whose count runs past its chunk,
// a face naming a vertex the model lacks, no mesh at all) are reported in
// its words; a model of more than `ceiling` vertices or faces is refused with
// MeshError::TooLarge and the ceiling in the message.
Whole3dsMesh readWhole3dsMesh(const uint8_t* bytes, uint32_t size, size_t ceiling = WholeMeshCeiling);

}  // namespace vedrik::simplify
