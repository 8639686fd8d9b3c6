/*
 * Encodes a mesh as 3DS bytes in two steps. A chunk's header states its length ahead of its
 * contents, so the length lambdas first work out every size, from the lists up to the main chunk.
 * Writer then fills a buffer of exactly that total, in file order. The lambdas and the writing
 * loop describe the same layout and have to change together.
 */
#include "io/encode_3ds.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/chunks_3ds.h"

namespace vedrik::io {

namespace {

using chunks3ds::EditorChunk;
using chunks3ds::FaceListChunk;
using chunks3ds::MainChunk;
using chunks3ds::ObjectChunk;
using chunks3ds::TriangleMeshChunk;
using chunks3ds::VertexListChunk;
constexpr uint64_t HeaderSize = chunks3ds::HeaderSize;
constexpr char ObjectName[] = "model";  // written with its zero byte

// Writes at a cursor into a buffer sized once, with no bounds check: the puts must add up to the
// size given to the constructor.
class Writer {
public:
    explicit Writer(uint64_t size) : out_(size_t(size)) {}
    void u16(uint16_t v) {
        out_[at_++] = uint8_t(v);
        out_[at_++] = uint8_t(v >> 8);
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at_++] = uint8_t(v >> (8 * i));
    }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    // The length covers the header too. Six bytes are written here, which HeaderSize must match.
    void header(uint16_t id, uint64_t length) {
        u16(id);
        u32(uint32_t(length));
    }
    void bytes(const void* p, size_t n) {
        std::memcpy(out_.data() + at_, p, n);
        at_ += n;
    }
    Bytes take() { return std::move(out_); }

private:
    Bytes out_;
    size_t at_ = 0;
};

}  // namespace

Bytes encode3ds(const TriangleMesh& mesh) {
    const uint64_t vertices = mesh.vertexCount(), faces = mesh.faceCount();
    // At least one object, so an empty mesh still reads as a well-formed file
    // that holds no triangles.
    const uint64_t objects = std::max<uint64_t>(
        1, std::max((vertices + Max3dsListRecords - 1) / Max3dsListRecords,
                    (faces + Max3dsListRecords - 1) / Max3dsListRecords));
    auto vertexBlock = [&](uint64_t k) {
        const uint64_t start = k * Max3dsListRecords;
        // Objects follow the longer list, so the shorter may have run out, and the test keeps the
        // subtraction from wrapping. With 100 vertices and 70000 faces, object 1 has no vertices
        // and 4465 faces.
        return start >= vertices ? 0 : std::min<uint64_t>(Max3dsListRecords, vertices - start);
    };
    auto faceBlock = [&](uint64_t k) {
        const uint64_t start = k * Max3dsListRecords;
        return start >= faces ? 0 : std::min<uint64_t>(Max3dsListRecords, faces - start);
    };
    // The 2 is the 16-bit record count; a vertex takes three floats, a face three 16-bit indices
    // and its flags. With 6-byte headers, one triangle gives lists of 44 and 16 bytes, a mesh of
    // 66, an object of 78 and a file of 90.
    auto vertexListLength = [&](uint64_t k) { return HeaderSize + 2 + 12 * vertexBlock(k); };
    auto faceListLength = [&](uint64_t k) { return HeaderSize + 2 + 8 * faceBlock(k); };
    auto meshLength = [&](uint64_t k) { return HeaderSize + vertexListLength(k) + faceListLength(k); };
    auto objectLength = [&](uint64_t k) { return HeaderSize + sizeof ObjectName + meshLength(k); };

    uint64_t editorLength = HeaderSize;
    for (uint64_t k = 0; k < objects; ++k) editorLength += objectLength(k);
    const uint64_t mainLength = HeaderSize + editorLength;
    // Tested before the buffer is allocated and before header() narrows lengths to 32 bits; the
    // main chunk is the longest, so one test covers them all.
    if (mainLength > UINT32_MAX) throw std::length_error("a mesh too large for a 3DS file");

    Writer w(mainLength);
    w.header(MainChunk, mainLength);
    w.header(EditorChunk, editorLength);
    for (uint64_t k = 0; k < objects; ++k) {
        const uint64_t base = k * Max3dsListRecords;
        w.header(ObjectChunk, objectLength(k));
        w.bytes(ObjectName, sizeof ObjectName);
        w.header(TriangleMeshChunk, meshLength(k));

        w.header(VertexListChunk, vertexListLength(k));
        const uint64_t n = vertexBlock(k);
        w.u16(uint16_t(n));
        for (uint64_t i = 0; i < 3 * n; ++i) w.f32(mesh.positions[size_t(3 * base + i)]);

        w.header(FaceListChunk, faceListLength(k));
        const uint64_t m = faceBlock(k);
        w.u16(uint16_t(m));
        for (uint64_t j = 0; j < m; ++j) {
            // Indices count from the object's own first vertex: in object 1, corner 65540 becomes
            // 5.
            for (int c = 0; c < 3; ++c) w.u16(uint16_t(mesh.indices[size_t(3 * (base + j) + c)] - base));
            w.u16(0);
        }
    }
    return w.take();
}

}  // namespace vedrik::io
