#include "mesh/extract_3ds.h"

#include <cstdio>
#include <cstring>

#include "core/chunks_3ds.h"
#include "core/engine_state.h"
#include "mesh/walk_3ds.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using namespace chunks3ds;

float readF32(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
uint16_t readU16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Copies the lists into the store, nothing past its capacity; the walk counts
// the totals on past it for the message.
class StoreFiller final : public MeshVisitor {
public:
    // The first face whose index plus base leaves the 16-bit range, if any.
    uint32_t wrappedFace = UINT32_MAX, wrappedIndex = 0;

    // File (X, Y, Z) becomes (Y, Z, X), bit for bit. Stored after the
    // vertices counted so far; they count only once the object's face list
    // is found.
    bool vertexList(const uint8_t* q, uint32_t n, uint32_t base) override {
        for (uint32_t k = 0; k < n && base + k < uint32_t(MaxVertices); ++k, q += VertexRecordSize)
            engine.mesh.vertices[base + k] = Float3{readF32(q + 4), readF32(q + 8), readF32(q)};
        return true;
    }
    void vertexListDropped(uint32_t) override {}
    bool faceList(const uint8_t* q, uint32_t m, uint32_t base, uint32_t first) override {
        for (uint32_t k = 0; k < m && first + k < uint32_t(MaxFaces); ++k, q += FaceRecordSize) {
            const uint32_t j = first + k;
            const uint32_t a = readU16(q) + base, b = readU16(q + 2) + base, c = readU16(q + 4) + base;
            const uint32_t highest = a > b ? (a > c ? a : c) : (b > c ? b : c);
            if (highest > 0xFFFF && wrappedFace == UINT32_MAX) {
                wrappedFace = j;
                wrappedIndex = highest;
            }
            engine.mesh.faces[j] = Face{uint16_t(a), uint16_t(b), uint16_t(c)};
        }
        return true;
    }
};

}  // namespace

ExtractResult extract3dsMesh() {
    engine.mesh.vertexCount = 0;
    engine.mesh.faceCount = 0;
    StoreFiller store;
    const MeshWalk walk = walkMeshes(engine.modelBuffer.bytes, engine.modelBuffer.size, store);
    if (!walk.result.ok()) return walk.result;

    const uint32_t vertexTotal = walk.vertices, faceTotal = walk.faces;
    if (vertexTotal > uint32_t(MaxVertices) || faceTotal > uint32_t(MaxFaces)) {
        ExtractResult result;
        result.error = MeshError::TooLarge;
        std::snprintf(result.message, sizeof result.message,
                      "Model too large: %u vertices and %u faces; at most %d of each.", unsigned(vertexTotal),
                      unsigned(faceTotal), MaxVertices);
        return result;
    }
    if (vertexTotal == 0 || faceTotal == 0) return noTriangleMesh();
    for (uint32_t j = 0; j < faceTotal; ++j) {
        const Face& f = engine.mesh.faces[j];
        uint32_t bad = j == store.wrappedFace ? store.wrappedIndex
                       : f.a >= vertexTotal   ? f.a
                       : f.b >= vertexTotal   ? f.b
                       : f.c >= vertexTotal   ? f.c
                                              : UINT32_MAX;
        if (bad != UINT32_MAX) return badFaceIndex(j, bad, vertexTotal);
    }
    engine.mesh.vertexCount = uint16_t(vertexTotal);
    engine.mesh.faceCount = uint16_t(faceTotal);
    return ExtractResult{};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
