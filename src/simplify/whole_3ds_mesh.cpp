/*
 * Reads every object of a 3DS file into one growing mesh. walkMeshes finds the lists and hands
 * them to a MeshCollector, which appends them to the result's mesh and returns false at the
 * ceiling. Corner indices are checked once the walk is over, against the total vertex count.
 * Refusals are built as fresh results, so a partly filled mesh never leaves with an error.
 */
#include "simplify/whole_3ds_mesh.h"

#include <cstdio>
#include <cstring>

#include "core/chunks_3ds.h"
#include "mesh/walk_3ds.h"

namespace vedrik::simplify {

namespace {

using namespace chunks3ds;

Whole3dsMesh failure(const ExtractResult& refused) {
    Whole3dsMesh result;
    result.error = refused.error;
    result.message = refused.message;
    return result;
}

Whole3dsMesh overCeiling(const char* what, size_t ceiling) {
    char message[200];
    if (ceiling == WholeMeshCeiling)
        std::snprintf(message, sizeof message,
                      "Model too large even to simplify: more than %s %s; at most %s vertices and %s faces.",
                      WholeMeshCeilingText, what, WholeMeshCeilingText, WholeMeshCeilingText);
    else
        std::snprintf(message, sizeof message,
                      "Model too large even to simplify: more than %zu %s; at most %zu vertices and %zu faces.",
                      ceiling, what, ceiling, ceiling);
    Whole3dsMesh result;
    result.error = MeshError::TooLarge;
    result.message = message;
    return result;
}

// Appends the lists to the mesh, as the file holds them, up to the ceiling.
class MeshCollector final : public MeshVisitor {
public:
    MeshCollector(io::TriangleMesh& mesh, size_t ceiling) : mesh_(mesh), ceiling_(ceiling) {}
    // Set when a list would pass the ceiling; the walk then ends.
    const char* overCeiling = nullptr;

    bool vertexList(const uint8_t* q, uint32_t n, uint32_t base) override {
        if (size_t(base) + n > ceiling_) {
            overCeiling = "vertices";
            return false;
        }
        std::vector<float>& positions = mesh_.positions;
        // The list grows at its end but the copy starts at `base`, so `base` must equal the
        // vertices already held: with base 8 and n 4, floats go from 24 to 36 and the copy starts
        // at 24.
        positions.resize(positions.size() + size_t(n) * 3);
        // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
        if (n) std::memcpy(positions.data() + size_t(base) * 3, q, size_t(n) * VertexRecordSize);
        return true;
    }
    // Cuts back to `base` vertices, undoing the append.
    void vertexListDropped(uint32_t base) override { mesh_.positions.resize(size_t(base) * 3); }
    bool faceList(const uint8_t* q, uint32_t m, uint32_t base, uint32_t first) override {
        if (size_t(first) + m > ceiling_) {
            overCeiling = "faces";
            return false;
        }
        std::vector<uint32_t>& indices = mesh_.indices;
        indices.resize(indices.size() + size_t(m) * 3);
        for (uint32_t* to = indices.data() + size_t(first) * 3; to != indices.data() + indices.size();
             to += 3, q += FaceRecordSize) {
            // The sum is 32 bits wide: corner 5 with base 65536 becomes 65541.
            to[0] = uint32_t(readU16(q) + base);
            to[1] = uint32_t(readU16(q + 2) + base);
            to[2] = uint32_t(readU16(q + 4) + base);
        }
        return true;
    }

private:
    static uint16_t readU16(const uint8_t* at) {
        uint16_t v;
        // memcpy because a record may start at an odd address.
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    io::TriangleMesh& mesh_;
    size_t ceiling_;
};

}  // namespace

Whole3dsMesh readWhole3dsMesh(const uint8_t* bytes, uint32_t size, size_t ceiling) {
    Whole3dsMesh result;
    MeshCollector collector(result.mesh, ceiling);
    const MeshWalk walk = walkMeshes(bytes, size, collector);
    if (!walk.result.ok()) return failure(walk.result);
    // Must precede the empty check: a first list past the ceiling leaves the mesh empty and would
    // be reported as no mesh.
    if (collector.overCeiling) return overCeiling(collector.overCeiling, ceiling);

    const std::vector<uint32_t>& indices = result.mesh.indices;
    const size_t vertexTotal = result.mesh.vertexCount();
    if (vertexTotal == 0 || indices.empty()) return failure(noTriangleMesh());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertexTotal) {
            // The corner the extraction names: the highest when one leaves
            // the 16-bit range of its store, else the first out of range.
            const size_t face = i / 3;
            const uint32_t a = indices[face * 3], b = indices[face * 3 + 1], c = indices[face * 3 + 2];
            const uint32_t highest = a > b ? (a > c ? a : c) : (b > c ? b : c);
            // With 100 vertices, corners 5, 120, 300 name 120, but 5, 120, 70000 name 70000.
            // `highest` is itself out of range here, since some corner of this face is.
            const uint32_t bad = highest > 0xFFFF ? highest : a >= vertexTotal ? a : b >= vertexTotal ? b : c;
            return failure(badFaceIndex(uint32_t(face), bad, uint32_t(vertexTotal)));
        }
    return result;
}

}  // namespace vedrik::simplify
