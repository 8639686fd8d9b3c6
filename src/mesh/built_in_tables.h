#pragma once
// The constant tables of the built-in object, as the loader reads them.
#include <cstdint>

#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline constexpr int BuiltInFaceCount = 108;
// 76 records of three signed 16-bit values, then a 32-bit end marker.
inline constexpr int BuiltInVertexTableLength = 76 * 3 + 2;

extern const int16_t BuiltInVertexTable[BuiltInVertexTableLength];
extern const Face BuiltInFaceTable[BuiltInFaceCount];

}  // namespace vedrik::VEDRIK_FLAVOUR
