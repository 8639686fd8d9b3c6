#include "mesh/extract_3ds.h"

#include <cstdio>
#include <cstring>

#include "core/chunks_3ds.h"
#include "core/engine_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using namespace chunks3ds;

// Offsets are relative to the start of the buffer; every read below is at an
// offset already checked against a bound that never exceeds the buffer size.
uint16_t readU16(uint32_t at) {
    uint16_t value;
    std::memcpy(&value, engine.modelBuffer.bytes + at, sizeof value);
    return value;
}
uint32_t readU32(uint32_t at) {
    uint32_t value;
    std::memcpy(&value, engine.modelBuffer.bytes + at, sizeof value);
    return value;
}
float readF32(uint32_t at) {
    float value;
    std::memcpy(&value, engine.modelBuffer.bytes + at, sizeof value);
    return value;
}

struct Chunk {
    uint16_t id;
    uint32_t start, end;
};

enum class Search { Found, NotFound, Broken };

// The chunk at p, which must lie wholly before bound and be at least a header long.
bool chunkAt(uint32_t p, uint32_t bound, Chunk& chunk) {
    if (bound - p < HeaderSize) return false;
    const uint32_t length = readU32(p + 2);
    if (length < HeaderSize || length > bound - p) return false;
    chunk = Chunk{readU16(p), p, p + length};
    return true;
}

// Skips chunk after chunk from p until one with the given id, without going
// past bound. Broken: a chunk too short or running past bound ends the walk.
Search findChunk(uint32_t& p, uint32_t bound, uint16_t id, Chunk& found) {
    for (;;) {
        if (p >= bound) return Search::NotFound;
        Chunk chunk;
        if (!chunkAt(p, bound, chunk)) return Search::Broken;
        if (chunk.id == id) {
            found = chunk;
            return Search::Found;
        }
        p = chunk.end;
    }
}

ExtractResult failure(MeshError error, const char* format, auto... values) {
    ExtractResult result;
    result.error = error;
    std::snprintf(result.message, sizeof result.message, format, values...);
    engine.mesh.vertexCount = 0;
    engine.mesh.faceCount = 0;
    return result;
}

// A list chunk too short to hold even its 16-bit record count.
ExtractResult countCutOff(const char* list, uint32_t start) {
    return failure(MeshError::RecordsPastChunk, "%s list at byte %u is too short to hold its count.", list,
                   unsigned(start));
}

ExtractResult noMesh() { return failure(MeshError::Empty, "%s", "The file holds no triangle mesh."); }

}  // namespace

ExtractResult extract3dsMesh() {
    engine.mesh.vertexCount = 0;
    engine.mesh.faceCount = 0;
    const uint32_t size = engine.modelBuffer.bytes ? engine.modelBuffer.size : 0;
    if (size < 2 || readU16(0) != MainChunk) return noMesh();
    if (size < HeaderSize) return noMesh();

    // Totals over all objects, counted on past capacity for the message.
    uint32_t vertexTotal = 0, faceTotal = 0;
    // The first face whose index plus base leaves the 16-bit range, if any.
    uint32_t wrappedFace = UINT32_MAX, wrappedIndex = 0;

    const uint32_t mainLength = readU32(2);
    const uint32_t end = mainLength < size ? mainLength : size;
    uint32_t p = HeaderSize;
    Chunk editor;
    if (mainLength >= HeaderSize && findChunk(p, end, EditorChunk, editor) == Search::Found) {
        p = editor.start + HeaderSize;
        // Object search: a flat walk up to the end of the main chunk. Any
        // object chunk it meets is taken, at whatever depth.
        while (p < end) {
            Chunk object;
            if (!chunkAt(p, end, object)) break;
            if (object.id != ObjectChunk) {
                p = object.end;
                continue;
            }
            // The name, up to and including its zero byte, inside the object chunk.
            uint32_t q = object.start + HeaderSize;
            const void* zero = std::memchr(engine.modelBuffer.bytes + q, 0, object.end - q);
            if (zero == nullptr) {
                p = object.end;
                continue;
            }
            q = uint32_t(static_cast<const uint8_t*>(zero) - engine.modelBuffer.bytes) + 1;

            // An object without a triangle mesh, or a mesh without a vertex
            // list and a later face list, contributes nothing.
            Chunk triangles, vertexList, faceList;
            Search found = findChunk(q, object.end, TriangleMeshChunk, triangles);
            if (found == Search::Broken) break;
            if (found == Search::NotFound) {
                p = object.end;
                continue;
            }
            q = triangles.start + HeaderSize;
            found = findChunk(q, triangles.end, VertexListChunk, vertexList);
            if (found == Search::Broken) break;
            if (found == Search::NotFound) {
                p = object.end;
                continue;
            }
            const uint32_t vertexRoom = vertexList.end - vertexList.start;
            if (vertexRoom < ListHeaderSize) return countCutOff("Vertex", vertexList.start);
            const uint32_t n = readU16(vertexList.start + HeaderSize);
            if (ListHeaderSize + n * VertexRecordSize > vertexRoom)
                return failure(MeshError::RecordsPastChunk,
                               "Vertex list at byte %u claims %u vertices, but its chunk holds only %u.",
                               unsigned(vertexList.start), unsigned(n),
                               unsigned((vertexRoom - ListHeaderSize) / VertexRecordSize));
            // File (X, Y, Z) becomes (Y, Z, X), bit for bit. Stored after the
            // vertices counted so far; they count only once the object's face
            // list is found.
            q = vertexList.start + ListHeaderSize;
            for (uint32_t k = 0; k < n; ++k, q += VertexRecordSize) {
                if (vertexTotal + k >= uint32_t(MaxVertices)) continue;
                engine.mesh.vertices[vertexTotal + k] = Float3{readF32(q + 4), readF32(q + 8), readF32(q)};
            }

            found = findChunk(q, triangles.end, FaceListChunk, faceList);
            if (found == Search::Broken) break;
            if (found == Search::NotFound) {
                p = object.end;
                continue;
            }
            const uint32_t faceRoom = faceList.end - faceList.start;
            if (faceRoom < ListHeaderSize) return countCutOff("Face", faceList.start);
            const uint32_t m = readU16(faceList.start + HeaderSize);
            if (ListHeaderSize + m * FaceRecordSize > faceRoom)
                return failure(MeshError::RecordsPastChunk,
                               "Face list at byte %u claims %u faces, but its chunk holds only %u.",
                               unsigned(faceList.start), unsigned(m),
                               unsigned((faceRoom - ListHeaderSize) / FaceRecordSize));
            const uint32_t base = vertexTotal;
            q = faceList.start + ListHeaderSize;
            for (uint32_t k = 0; k < m; ++k, q += FaceRecordSize) {
                const uint32_t j = faceTotal + k;
                if (j >= uint32_t(MaxFaces)) continue;
                const uint32_t a = readU16(q) + base, b = readU16(q + 2) + base, c = readU16(q + 4) + base;
                const uint32_t highest = a > b ? (a > c ? a : c) : (b > c ? b : c);
                if (highest > 0xFFFF && wrappedFace == UINT32_MAX) {
                    wrappedFace = j;
                    wrappedIndex = highest;
                }
                engine.mesh.faces[j] = Face{uint16_t(a), uint16_t(b), uint16_t(c)};
            }
            vertexTotal += n;
            faceTotal += m;
            // The walk goes on right after the face records.
            p = q;
        }
    }

    if (vertexTotal > uint32_t(MaxVertices) || faceTotal > uint32_t(MaxFaces))
        return failure(MeshError::TooLarge, "Model too large: %u vertices and %u faces; at most %d of each.",
                       unsigned(vertexTotal), unsigned(faceTotal), MaxVertices);
    if (vertexTotal == 0 || faceTotal == 0) return noMesh();
    for (uint32_t j = 0; j < faceTotal; ++j) {
        const Face& f = engine.mesh.faces[j];
        uint32_t bad = j == wrappedFace ? wrappedIndex
                       : f.a >= vertexTotal ? f.a
                       : f.b >= vertexTotal ? f.b
                       : f.c >= vertexTotal ? f.c
                                            : UINT32_MAX;
        if (bad != UINT32_MAX)
            return failure(MeshError::BadFaceIndex, "Face %u names vertex %u, but the model has only %u vertices.",
                           unsigned(j), unsigned(bad), unsigned(vertexTotal));
    }
    engine.mesh.vertexCount = uint16_t(vertexTotal);
    engine.mesh.faceCount = uint16_t(faceTotal);
    return ExtractResult{};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
