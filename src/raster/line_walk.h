#pragma once
// The walk shared by the line routines: rejection, the five direction cases
// (vertical, horizontal, exact diagonal, steep, shallow), the pixel count and
// the stepping of the pixel position. What is carried along the line and how
// a pixel is made belong to a kernel:
//   Kernel(a, b, n, extra...)  accumulators start at endpoint A, B is the far
//                              end, n the pixel count (at least 1)
//   void plot(int index)   depth test and write of the pixel at FrameBuffer[index]
//   void advance()         every accumulator grows by its increment
// An endpoint carries `rowCol`: a PackedXY with its halves exchanged, the row
// in the high 16 bits and the column in the low 16 bits.
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline int lineColumn(PackedXY rowCol) { return int16_t(rowCol & 0xFFFF); }
inline int lineRow(PackedXY rowCol) { return int16_t(rowCol >> 16); }

// Pixel-index strides of the constant-step cases (x 4 bytes in memory:
// 4 per column, 4800 per row, 4804 diagonally down, -4796 diagonally up).
inline constexpr int LineStepColumn = 1;
inline constexpr int LineStepRow = FrameWidth;
inline constexpr int LineStepDiagonalDown = FrameWidth + 1;
inline constexpr int LineStepDiagonalUp = -FrameWidth + 1;

inline bool lineEndpointOutside(int x, int y) {
    return x < 0 || y < 0 || x > FrameWidth - 1 || y > FrameHeight - 1;
}

// 24.8 increment of a quantity from A to B over n pixels, truncating toward zero.
inline int32_t lineIncrement(int a, int b, int n) { return ((b - a) * 256) / n; }

template <class Kernel, class Endpoint, class... Extra>
inline void walkLine(const Endpoint& p, const Endpoint& q, const Extra&... extra) {
    const int px = lineColumn(p.rowCol), py = lineRow(p.rowCol);
    const int qx = lineColumn(q.rowCol), qy = lineRow(q.rowCol);
    // A line is never clipped: it is drawn whole or not at all.
    if (lineEndpointOutside(px, py) || lineEndpointOutside(qx, qy)) return;

    const int adx = px > qx ? px - qx : qx - px;
    const int ady = py > qy ? py - qy : qy - py;
    const bool pByRow = py < qy;     // P is the endpoint with the smaller row
    const bool pByColumn = px < qx;  // P is the endpoint with the smaller column

    enum class Walk { Constant, Steep, Shallow } walk;
    bool startAtP;
    int stride = 0;
    if (adx == 0) {  // vertical, or both endpoints on one pixel
        if (ady == 0) return;
        walk = Walk::Constant;
        startAtP = pByRow;
        stride = LineStepRow;
    } else if (ady == 0) {
        walk = Walk::Constant;
        startAtP = pByColumn;
        stride = LineStepColumn;
    } else if (adx == ady) {
        walk = Walk::Constant;
        startAtP = pByColumn;
        const bool down = pByColumn ? qy > py : py > qy;
        stride = down ? LineStepDiagonalDown : LineStepDiagonalUp;
    } else if (adx < ady) {
        walk = Walk::Steep;
        startAtP = pByRow;
    } else {
        walk = Walk::Shallow;
        startAtP = pByColumn;
    }

    const Endpoint& a = startAtP ? p : q;
    const Endpoint& b = startAtP ? q : p;
    const int ax = lineColumn(a.rowCol), ay = lineRow(a.rowCol);
    const int bx = lineColumn(b.rowCol), by = lineRow(b.rowCol);
    // B itself is never drawn.
    const int n = walk == Walk::Steep || (walk == Walk::Constant && adx == 0) ? by - ay : bx - ax;

    Kernel kernel(a, b, n, extra...);
    switch (walk) {
    case Walk::Constant: {
        int index = ay * FrameWidth + ax;
        for (int i = 0; i < n; ++i, index += stride) {
            kernel.plot(index);
            kernel.advance();
        }
        break;
    }
    case Walk::Steep: {
        // One row down per pixel; the column comes from a 24.8 accumulator.
        int rowIndex = ay * FrameWidth;
        int32_t column = ax * 256;
        const int32_t columnStep = lineIncrement(ax, bx, n);
        for (int i = 0; i < n; ++i, rowIndex += LineStepRow, column += columnStep) {
            kernel.plot(rowIndex + (column >> 8));
            kernel.advance();
        }
        break;
    }
    case Walk::Shallow: {
        // One column right per pixel; the row comes from a 24.8 accumulator.
        int columnIndex = ax;
        int32_t row = ay * 256;
        const int32_t rowStep = lineIncrement(ay, by, n);
        for (int i = 0; i < n; ++i, columnIndex += LineStepColumn, row += rowStep) {
            kernel.plot((row >> 8) * FrameWidth + columnIndex);
            kernel.advance();
        }
        break;
    }
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
