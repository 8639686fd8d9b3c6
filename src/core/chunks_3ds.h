#pragma once
// The parts of the 3DS file format that vedrik reads and writes: the ids of
// the chunks on the way to a mesh's vertex and face lists, and the sizes of
// their headers and records.
#include <cstdint>

namespace vedrik::chunks3ds {

constexpr uint16_t MainChunk = 0x4D4D;
constexpr uint16_t EditorChunk = 0x3D3D;
constexpr uint16_t ObjectChunk = 0x4000;
constexpr uint16_t TriangleMeshChunk = 0x4100;
constexpr uint16_t VertexListChunk = 0x4110;
constexpr uint16_t FaceListChunk = 0x4120;

constexpr uint32_t HeaderSize = 6;      // id and length
constexpr uint32_t ListHeaderSize = 8;  // chunk header and the 16-bit record count
constexpr uint32_t VertexRecordSize = 12;
constexpr uint32_t FaceRecordSize = 8;

}  // namespace vedrik::chunks3ds
