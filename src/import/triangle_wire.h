#pragma once
// The stream the import helper writes to its parent through a pipe: either a
// mesh or the reason there is none. All numbers little-endian (both ends run
// on the same machine).
//
//   8 bytes  magic "VDKMESH1"
//   u32      kind: 0 a mesh, 1 an error, 2 no reader knows the format
//   mesh:    u32 vertex count V, u32 face count F,
//            V x 3 f32 positions (x, y, z), F x 3 u32 vertex indices
//   error:   u32 length L (at most WireMaxMessage), L bytes of text
//   then the end of the stream: nothing may follow.
//
// The reader trusts nothing: the counts are checked against hard ceilings
// before anything is allocated, every index against the vertex count, every
// coordinate for being finite, and the stream must end exactly where the
// counts say.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "io/encode_3ds.h"
#include "io/triangle_mesh.h"

namespace vedrik::io {

inline constexpr char WireMagic[8] = {'V', 'D', 'K', 'M', 'E', 'S', 'H', '1'};
inline constexpr uint32_t WireMeshKind = 0, WireErrorKind = 1, WireNoReaderKind = 2;
inline constexpr uint32_t WireMaxMessage = 4096;

// The hard ceilings of an imported model: beyond them it is refused with the
// limit named in the message.
inline constexpr uint64_t ImportFaceCeiling = 10'000'000;
inline constexpr const char* ImportFaceCeilingText = "10 million faces";
inline constexpr uint64_t ImportByteCeiling = uint64_t(1) << 30;
inline constexpr const char* ImportByteCeilingText = "1 GiB";

// The writer's side.
Bytes wireMesh(const TriangleMesh& mesh);  // the whole stream for a mesh
Bytes wireError(uint32_t kind, const std::string& message);
// The 16 bytes before a mesh's positions, for a writer that sends the
// arrays straight from the mesh without copying them.
Bytes wireMeshHeader(const TriangleMesh& mesh);

struct WireResult {
    TriangleMesh mesh;
    // Empty for a mesh. For an error the helper sent, its text; for a broken
    // stream, what is wrong with it.
    std::string error;
    uint32_t kind = WireMeshKind;  // what the helper sent (an error's kind)
    bool broken = false;           // the stream itself is malformed
    bool truncated = false;        // ... in that it ends early
    bool ok() const { return error.empty(); }
};

// Reads up to n bytes into `into`, returning how many it got: fewer only at
// the end of the stream (or when it gives up, e.g. on a timeout).
using WireSource = std::function<size_t(uint8_t* into, size_t n)>;

WireResult readWire(const WireSource& source);
WireResult readWire(const uint8_t* data, size_t size);

}  // namespace vedrik::io
