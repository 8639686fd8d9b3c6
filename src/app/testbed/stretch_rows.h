#pragma once
// The vertical stretch of the presentation: each destination row shows the
// source row under its centre (nearest neighbour).
#include <cstdint>

namespace vedrik {

// The source row shown in destination row `row` (0 = the rectangle's top)
// when `sourceHeight` rows are stretched over `destHeight` rows.
constexpr int stretchSourceRow(int row, int sourceHeight, int destHeight) {
    return int((int64_t(row) * 2 + 1) * sourceHeight / (int64_t(destHeight) * 2));
}

}  // namespace vedrik
