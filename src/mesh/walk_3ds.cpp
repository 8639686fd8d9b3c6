#include "mesh/walk_3ds.h"

#include <cstdio>
#include <cstring>

#include "core/chunks_3ds.h"

namespace vedrik::chunks3ds {

namespace {

struct Chunk {
    uint16_t id;
    uint32_t start, end;
};

enum class Search { Found, NotFound, Broken };

// Offsets are relative to the start of the bytes; every read is at an offset
// already checked against a bound that never exceeds their size.
class Reader {
public:
    explicit Reader(const uint8_t* bytes) : bytes_(bytes) {}

    uint16_t u16(uint32_t at) const {
        uint16_t v;
        std::memcpy(&v, bytes_ + at, sizeof v);
        return v;
    }
    uint32_t u32(uint32_t at) const {
        uint32_t v;
        std::memcpy(&v, bytes_ + at, sizeof v);
        return v;
    }
    const uint8_t* at(uint32_t p) const { return bytes_ + p; }

    // The chunk at p, which must lie wholly before bound and be at least a header long.
    bool chunkAt(uint32_t p, uint32_t bound, Chunk& chunk) const {
        if (bound - p < HeaderSize) return false;
        const uint32_t length = u32(p + 2);
        if (length < HeaderSize || length > bound - p) return false;
        chunk = Chunk{u16(p), p, p + length};
        return true;
    }

    // Skips chunk after chunk from p until one with the given id, without
    // going past bound. Broken: a chunk too short or running past bound.
    Search find(uint32_t& p, uint32_t bound, uint16_t id, Chunk& found) const {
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

private:
    const uint8_t* bytes_;
};

ExtractResult failure(MeshError error, const char* format, auto... values) {
    ExtractResult result;
    result.error = error;
    std::snprintf(result.message, sizeof result.message, format, values...);
    return result;
}

// The records of the list chunk, or a refusal when its count does not fit in it.
ExtractResult listRecords(const Reader& r, const Chunk& list, const char* name, const char* records,
                          uint32_t recordSize, uint32_t& count) {
    const uint32_t room = list.end - list.start;
    if (room < ListHeaderSize)
        return failure(MeshError::RecordsPastChunk, "%s list at byte %u is too short to hold its count.", name,
                       unsigned(list.start));
    count = r.u16(list.start + HeaderSize);
    if (ListHeaderSize + count * recordSize > room)
        return failure(MeshError::RecordsPastChunk, "%s list at byte %u claims %u %s, but its chunk holds only %u.",
                       name, unsigned(list.start), unsigned(count), records,
                       unsigned((room - ListHeaderSize) / recordSize));
    return ExtractResult{};
}

}  // namespace

MeshVisitor::~MeshVisitor() = default;

MeshWalk walkMeshes(const uint8_t* bytes, uint32_t size, MeshVisitor& visitor) {
    MeshWalk walk;
    if (!bytes) size = 0;
    const Reader r(bytes);
    if (size < HeaderSize || r.u16(0) != MainChunk) return walk;

    const uint32_t mainLength = r.u32(2);
    const uint32_t end = mainLength < size ? mainLength : size;
    uint32_t p = HeaderSize;
    Chunk editor;
    if (mainLength < HeaderSize || r.find(p, end, EditorChunk, editor) != Search::Found) return walk;
    p = editor.start + HeaderSize;
    // Object search: a flat walk up to the end of the main chunk. Any object
    // chunk it meets is taken, at whatever depth.
    while (p < end) {
        Chunk object;
        if (!r.chunkAt(p, end, object)) break;
        if (object.id != ObjectChunk) {
            p = object.end;
            continue;
        }
        // The name, up to and including its zero byte, inside the object chunk.
        uint32_t q = object.start + HeaderSize;
        const void* zero = std::memchr(r.at(q), 0, object.end - q);
        if (zero == nullptr) {
            p = object.end;
            continue;
        }
        q = uint32_t(static_cast<const uint8_t*>(zero) - r.at(0)) + 1;

        // An object without a triangle mesh, or a mesh without a vertex list
        // and a later face list, contributes nothing.
        Chunk triangles, vertexList, faceList;
        Search found = r.find(q, object.end, TriangleMeshChunk, triangles);
        if (found == Search::Broken) break;
        if (found == Search::NotFound) {
            p = object.end;
            continue;
        }
        q = triangles.start + HeaderSize;
        found = r.find(q, triangles.end, VertexListChunk, vertexList);
        if (found == Search::Broken) break;
        if (found == Search::NotFound) {
            p = object.end;
            continue;
        }
        uint32_t n = 0;
        walk.result = listRecords(r, vertexList, "Vertex", "vertices", VertexRecordSize, n);
        if (!walk.result.ok()) return walk;
        q = vertexList.start + ListHeaderSize;
        if (!visitor.vertexList(r.at(q), n, walk.vertices)) return walk;

        // The face list is looked for right after the vertex records.
        q += n * VertexRecordSize;
        found = r.find(q, triangles.end, FaceListChunk, faceList);
        if (found != Search::Found) {
            visitor.vertexListDropped(walk.vertices);
            if (found == Search::Broken) break;
            p = object.end;
            continue;
        }
        uint32_t m = 0;
        walk.result = listRecords(r, faceList, "Face", "faces", FaceRecordSize, m);
        if (!walk.result.ok()) return walk;
        q = faceList.start + ListHeaderSize;
        if (!visitor.faceList(r.at(q), m, walk.vertices, walk.faces)) return walk;
        walk.vertices += n;
        walk.faces += m;
        // The walk goes on right after the face records.
        p = q + m * FaceRecordSize;
    }
    return walk;
}

ExtractResult noTriangleMesh() { return failure(MeshError::Empty, "%s", "The file holds no triangle mesh."); }

ExtractResult badFaceIndex(uint32_t face, uint32_t vertex, uint32_t vertexCount) {
    return failure(MeshError::BadFaceIndex, "Face %u names vertex %u, but the model has only %u vertices.",
                   unsigned(face), unsigned(vertex), unsigned(vertexCount));
}

}  // namespace vedrik::chunks3ds
