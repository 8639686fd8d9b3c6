#pragma once
// The height-slope table of a test's own height map, as the engine works
// out its own (multilayer/height_slopes.h).
#include <cstdint>
#include <vector>

#include "core/surface_layout.h"
#include "flavour.h"
#include "multilayer/height_slopes.h"

namespace vedrik::VEDRIK_FLAVOUR::test {

inline std::vector<uint32_t> slopesOf(const std::vector<uint8_t>& heights) {
    std::vector<uint32_t> slopes(MapTexels);
    deriveHeightSlopes(heights.data(), slopes.data());
    return slopes;
}

}  // namespace vedrik::VEDRIK_FLAVOUR::test
