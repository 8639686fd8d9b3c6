#pragma once
// How far a drawing routine's pixels may lie beyond the box of the corners it
// is given. The frame widens the box of its projected vertices by the reach of
// the mode's routine to know what the next frame must clear; each routine
// declares its reach beside its declaration, with the argument for it.

namespace vedrik {

// Each figure is the most the routine can reach for some corners, so that a
// test can tell when one is too small; -1 where the routine stops short of
// the box (a triangle never draws its right end or its bottom row).
struct DrawReach {
    int left = 0, right = 0;  // columns beyond the box's left and right columns
    int up = 0, down = 0;     // rows beyond its top and bottom rows
    // When above 0, left and right grow by (rows + 1) / driftRows columns,
    // rows being the height of the box (bottom row - top row): for walks
    // whose rounded edge steps drift by a bounded amount per row.
    int driftRows = 0;

    constexpr int drift(int rows) const { return driftRows > 0 && rows > 0 ? (rows + 1) / driftRows : 0; }
    constexpr int leftAt(int rows) const { return left + drift(rows); }
    constexpr int rightAt(int rows) const { return right + drift(rows); }
};

}  // namespace vedrik
