#pragma once
// Writes 3DS files: whole models for the sample and the tests, and the raw
// chunk building blocks that malformed test files are made of.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vedrik::writer3ds {

using Bytes = std::vector<uint8_t>;

// Chunk ids this writer emits.
namespace id {
inline constexpr uint16_t Main = 0x4D4D;
inline constexpr uint16_t Version = 0x0002;
inline constexpr uint16_t Editor = 0x3D3D;
inline constexpr uint16_t MeshVersion = 0x3D3E;
inline constexpr uint16_t MasterScale = 0x0100;
inline constexpr uint16_t Material = 0xAFFF;
inline constexpr uint16_t MaterialName = 0xA000;
inline constexpr uint16_t MaterialDiffuse = 0xA020;
inline constexpr uint16_t ColourBytes = 0x0011;
inline constexpr uint16_t Object = 0x4000;
inline constexpr uint16_t TriangleMesh = 0x4100;
inline constexpr uint16_t VertexList = 0x4110;
inline constexpr uint16_t FaceList = 0x4120;
inline constexpr uint16_t MaterialGroup = 0x4130;
inline constexpr uint16_t MappingCoords = 0x4140;
inline constexpr uint16_t SmoothingGroups = 0x4150;
inline constexpr uint16_t LocalAxis = 0x4160;
inline constexpr uint16_t Camera = 0x4700;
inline constexpr uint16_t Keyframer = 0xB000;
inline constexpr uint16_t KeyframerHeader = 0xB00A;
}  // namespace id

// One chunk as written: its id and where it starts and ends in the file.
struct ChunkSpan {
    uint16_t id;
    size_t start, end;
};

// Writes chunks one inside the other; the length of each is filled in when it
// is closed. Every chunk written is recorded in `spans`, in file order.
class ChunkWriter {
public:
    void begin(uint16_t chunkId);  // opens a chunk; its data and sub-chunks follow
    void end();                    // closes the innermost open chunk
    // A whole chunk with the given body and its true length.
    void chunk(uint16_t chunkId, const Bytes& body);
    // A chunk header with any length at all, followed by body (which the
    // length need not match). Recorded with the extent the length claims.
    void chunkWithLength(uint16_t chunkId, uint32_t length, const Bytes& body = {});

    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void f32(float v);
    void raw(const Bytes& b);
    void name(const std::string& s, bool zeroTerminated = true);

    const Bytes& bytes() const { return data_; }
    const std::vector<ChunkSpan>& spans() const { return spans_; }
    size_t size() const { return data_.size(); }

private:
    Bytes data_;
    std::vector<size_t> open_;  // indices into spans_ of the open chunks
    std::vector<ChunkSpan> spans_;
};

// Little-endian encodings, for hand-made bodies.
void putU16(Bytes& out, uint16_t v);
void putU32(Bytes& out, uint32_t v);
void putF32(Bytes& out, float v);
// A chunk as bytes: header with its true length, then the body.
Bytes chunkBytes(uint16_t chunkId, const Bytes& body);
// A chunk header with any length, then body.
Bytes chunkBytesWithLength(uint16_t chunkId, uint32_t length, const Bytes& body = {});
Bytes concat(std::initializer_list<Bytes> parts);

// Whole chunks for hand-made files. A claimed count below 0 writes the true
// one; any other value goes into the count field whatever the records hold.
Bytes vertexListChunk(const std::vector<std::array<float, 3>>& vertices, int claimedCount = -1);
Bytes faceListChunk(const std::vector<std::array<uint16_t, 3>>& faces, int claimedCount = -1);
// An object chunk: the name (with or without its zero byte), then contents.
Bytes objectChunk(const std::string& name, const Bytes& contents, bool zeroTerminated = true);
// `inner` wrapped in `depth` chunks of the given id, one inside the other.
Bytes nestedChunks(uint16_t chunkId, int depth, const Bytes& inner);

struct MeshData {
    std::string name = "object";
    std::vector<std::array<float, 3>> vertices;   // as the file holds them: X, Y, Z
    std::vector<std::array<uint16_t, 3>> faces;   // vertex indices a, b, c
    // Extra chunks inside the mesh, where real files put them.
    bool mappingCoords = false;    // 0x4140 between the vertex and face lists
    bool localAxis = false;        // 0x4160 between the vertex and face lists
    bool materialGroup = false;    // 0x4130 after the face records
    bool smoothingGroups = false;  // 0x4150 after the face records
};

struct FileOptions {
    bool version = false;      // 0x0002 before the editor chunk
    bool meshVersion = false;  // 0x3D3E and the master scale first in the editor
    bool materials = false;    // a 0xAFFF material before and between objects
    bool keyframer = false;    // 0xB000 after the editor chunk
    // A camera object (0x4000 holding 0x4700) before the mesh object with
    // this index; equal to the number of meshes for one after the last.
    int cameraBefore = -1;
};

// A complete file: main, editor, one object per mesh with its triangle mesh,
// vertex list and face list, and the extras asked for.
void writeModel(ChunkWriter& w, const std::vector<MeshData>& meshes, const FileOptions& options = {});
Bytes modelBytes(const std::vector<MeshData>& meshes, const FileOptions& options = {});

// The cube from (-1, -1, -1) to (1, 1, 1): 8 vertices and 12 faces,
// outward-facing by the right-hand rule.
MeshData cube(const std::string& name = "cube");

// A square facing the viewer, cut at x = 0.13 into two halves of two
// triangles each, every triangle written in both windings (8 faces). Zoomed in
// until it covers the frame, every row holds a span of the right half that
// ends at the frame's right edge and one of the left half that starts at the
// left edge, where grouped spans meet the next row's first pixels.
MeshData splitSquare();

// A (p, q) torus knot swept by a circular tube: segments x sides vertices and
// twice as many faces, outward-facing by the right-hand rule.
MeshData torusKnot(int segments = 200, int sides = 20, int p = 2, int q = 3);

bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace vedrik::writer3ds
