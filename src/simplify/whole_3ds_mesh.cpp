#include "simplify/whole_3ds_mesh.h"

#include <cstdio>
#include <cstring>

#include "core/chunks_3ds.h"

namespace vedrik::simplify {

namespace {

using namespace chunks3ds;

struct Chunk {
    uint16_t id;
    uint32_t start, end;
};

enum class Search { Found, NotFound, Broken };

// The walk over one buffer. Offsets are relative to its start; every read is
// at an offset already checked against a bound that never exceeds its size.
class Walk {
public:
    explicit Walk(const uint8_t* bytes) : bytes_(bytes) {}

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

Whole3dsMesh failure(MeshError error, const char* format, auto... values) {
    Whole3dsMesh result;
    result.error = error;
    char message[200];
    std::snprintf(message, sizeof message, format, values...);
    result.message = message;
    return result;
}

Whole3dsMesh countCutOff(const char* list, uint32_t start) {
    return failure(MeshError::RecordsPastChunk, "%s list at byte %u is too short to hold its count.", list,
                   unsigned(start));
}

Whole3dsMesh noMesh() { return failure(MeshError::Empty, "%s", "The file holds no triangle mesh."); }

Whole3dsMesh overCeiling(const char* what, size_t ceiling) {
    if (ceiling == WholeMeshCeiling)
        return failure(MeshError::TooLarge,
                       "Model too large even to simplify: more than %s %s; at most %s vertices and %s faces.",
                       WholeMeshCeilingText, what, WholeMeshCeilingText, WholeMeshCeilingText);
    return failure(MeshError::TooLarge,
                   "Model too large even to simplify: more than %zu %s; at most %zu vertices and %zu faces.", ceiling,
                   what, ceiling, ceiling);
}

}  // namespace

Whole3dsMesh readWhole3dsMesh(const uint8_t* bytes, uint32_t size, size_t ceiling) {
    if (!bytes) size = 0;
    const Walk walk(bytes);
    if (size < 2 || walk.u16(0) != MainChunk) return noMesh();
    if (size < HeaderSize) return noMesh();

    Whole3dsMesh result;
    std::vector<float>& positions = result.mesh.positions;
    std::vector<uint32_t>& indices = result.mesh.indices;

    const uint32_t mainLength = walk.u32(2);
    const uint32_t end = mainLength < size ? mainLength : size;
    uint32_t p = HeaderSize;
    Chunk editor;
    if (mainLength >= HeaderSize && walk.find(p, end, EditorChunk, editor) == Search::Found) {
        p = editor.start + HeaderSize;
        // Object search: a flat walk up to the end of the main chunk; any
        // object chunk it meets is taken, at whatever depth.
        while (p < end) {
            Chunk object;
            if (!walk.chunkAt(p, end, object)) break;
            if (object.id != ObjectChunk) {
                p = object.end;
                continue;
            }
            // The name, up to and including its zero byte, inside the object chunk.
            uint32_t q = object.start + HeaderSize;
            const void* zero = std::memchr(walk.at(q), 0, object.end - q);
            if (zero == nullptr) {
                p = object.end;
                continue;
            }
            q = uint32_t(static_cast<const uint8_t*>(zero) - walk.at(0)) + 1;

            // An object without a triangle mesh, or a mesh without a vertex
            // list and a later face list, contributes nothing.
            Chunk triangles, vertexList, faceList;
            Search found = walk.find(q, object.end, TriangleMeshChunk, triangles);
            if (found == Search::Broken) break;
            if (found == Search::NotFound) {
                p = object.end;
                continue;
            }
            q = triangles.start + HeaderSize;
            found = walk.find(q, triangles.end, VertexListChunk, vertexList);
            if (found == Search::Broken) break;
            if (found == Search::NotFound) {
                p = object.end;
                continue;
            }
            const uint32_t vertexRoom = vertexList.end - vertexList.start;
            if (vertexRoom < ListHeaderSize) return countCutOff("Vertex", vertexList.start);
            const uint32_t n = walk.u16(vertexList.start + HeaderSize);
            if (ListHeaderSize + n * VertexRecordSize > vertexRoom)
                return failure(MeshError::RecordsPastChunk,
                               "Vertex list at byte %u claims %u vertices, but its chunk holds only %u.",
                               unsigned(vertexList.start), unsigned(n),
                               unsigned((vertexRoom - ListHeaderSize) / VertexRecordSize));
            const size_t base = positions.size() / 3;
            if (base + n > ceiling) return overCeiling("vertices", ceiling);
            // Kept as the file holds them; they count only once the object's
            // face list is found.
            q = vertexList.start + ListHeaderSize;
            positions.resize(positions.size() + size_t(n) * 3);
            for (float* to = positions.data() + base * 3; to != positions.data() + positions.size();
                 to += 3, q += VertexRecordSize)
                std::memcpy(to, walk.at(q), VertexRecordSize);

            found = walk.find(q, triangles.end, FaceListChunk, faceList);
            if (found == Search::Broken) {
                positions.resize(base * 3);
                break;
            }
            if (found == Search::NotFound) {
                positions.resize(base * 3);
                p = object.end;
                continue;
            }
            const uint32_t faceRoom = faceList.end - faceList.start;
            if (faceRoom < ListHeaderSize) return countCutOff("Face", faceList.start);
            const uint32_t m = walk.u16(faceList.start + HeaderSize);
            if (ListHeaderSize + m * FaceRecordSize > faceRoom)
                return failure(MeshError::RecordsPastChunk,
                               "Face list at byte %u claims %u faces, but its chunk holds only %u.",
                               unsigned(faceList.start), unsigned(m),
                               unsigned((faceRoom - ListHeaderSize) / FaceRecordSize));
            if (indices.size() / 3 + m > ceiling) return overCeiling("faces", ceiling);
            q = faceList.start + ListHeaderSize;
            const size_t first = indices.size();
            indices.resize(first + size_t(m) * 3);
            for (uint32_t* to = indices.data() + first; to != indices.data() + indices.size(); to += 3, q += FaceRecordSize) {
                to[0] = uint32_t(walk.u16(q) + base);
                to[1] = uint32_t(walk.u16(q + 2) + base);
                to[2] = uint32_t(walk.u16(q + 4) + base);
            }
            // The walk goes on right after the face records.
            p = q;
        }
    }

    const size_t vertexTotal = positions.size() / 3;
    if (vertexTotal == 0 || indices.empty()) return noMesh();
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertexTotal) {
            // The corner the extraction names: the highest when one leaves
            // the 16-bit range of its store, else the first out of range.
            const size_t face = i / 3;
            const uint32_t a = indices[face * 3], b = indices[face * 3 + 1], c = indices[face * 3 + 2];
            const uint32_t highest = a > b ? (a > c ? a : c) : (b > c ? b : c);
            const uint32_t bad = highest > 0xFFFF ? highest : a >= vertexTotal ? a : b >= vertexTotal ? b : c;
            return failure(MeshError::BadFaceIndex, "Face %zu names vertex %u, but the model has only %zu vertices.",
                           face, unsigned(bad), vertexTotal);
        }
    return result;
}

}  // namespace vedrik::simplify
