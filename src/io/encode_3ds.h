#pragma once
// A TriangleMesh written as a minimal 3DS file in memory, so the engine loads
// an imported or simplified model through the same 3DS path as any file:
// centring, scaling, normals, texture coordinates, F2 and the refusal of a
// model too large for the store all work exactly as for a 3DS file.
#include <cstdint>
#include <vector>

#include "io/triangle_mesh.h"

namespace vedrik::io {

using Bytes = std::vector<uint8_t>;

// The most records one 3DS vertex or face list can count (its count is 16 bits).
inline constexpr uint32_t Max3dsListRecords = 65535;

// Main chunk, editor chunk, then named objects, each holding a triangle mesh
// with a vertex list and a face list (flags 0), nothing else. The positions
// go in as the X, Y, Z of the vertex records, bit for bit; faces keep their
// order and their corners' order.
//
// A mesh of at most 65535 vertices and 65535 faces is one object and loads
// as exactly that mesh. A larger one is spread over several objects, list k
// holding vertices and faces from 65535 k on, so the totals the engine counts
// across objects are the mesh's own and it refuses the model as too large
// with the true counts. Such a file is good for that refusal only: a face
// whose corners do not lie in its own object's vertex block is not
// representable and its indices are written wrapped to 16 bits.
//
// Throws std::length_error when the file would pass 4 GiB (chunk lengths
// are 32 bits); the importer's ceilings keep every mesh far below that.
Bytes encode3ds(const TriangleMesh& mesh);

}  // namespace vedrik::io
