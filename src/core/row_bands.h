#pragma once
// Which rows of the frame one worker draws. The rows are cut into bands of
// 2^shift rows, dealt round-robin to the workers, so that an object's rows
// spread over all of them; every row belongs to exactly one worker. A worker
// walks every face in face order and draws only its own rows, so each pixel
// sees the same faces in the same order, with the same values, as on one
// thread.
//
// One worker (the default) owns every row, off-frame ones included, so on a
// single thread ownership skips nothing and the span routines alone reject
// off-frame rows.
#include <cstdint>

#include "core/surface_layout.h"
#include "core/worker_pool.h"

namespace vedrik {

// Bands of 2^DefaultBandShift rows unless a test asks for others, of 2^0 to
// 2^MaxBandShift rows.
inline constexpr int DefaultBandShift = 3;
inline constexpr int MaxBandShift = 9;

struct RowBands {
    int32_t worker = 0;   // 0 .. workers - 1
    int32_t workers = 1;  // 1 .. MaxWorkers
    int32_t shift = DefaultBandShift;  // bands of 2^shift rows
    // The worker of each band of frame rows, bands 0 .. FrameHeight >> shift;
    // unused (may be null) when there is one worker.
    const uint8_t* bandOwner = nullptr;

    bool single() const { return workers == 1; }

    // Whether this worker draws row y. Off-frame rows belong to no one when
    // there are several workers (nothing is drawn there anyway).
    bool owns(int32_t y) const {
        if (workers == 1) return true;
        if (uint32_t(y) >= uint32_t(FrameHeight)) return false;
        return bandOwner[y >> shift] == worker;
    }

    // The first row after y whose owner may differ from y's: the end of y's
    // band; rows above the frame end at row 0, rows below it never end.
    int32_t runEnd(int32_t y) const {
        if (workers == 1 || y >= FrameHeight) return INT32_MAX;
        if (y < 0) return 0;
        return ((y >> shift) + 1) << shift;
    }

    // Whether any of rows top .. bottom - 1 is this worker's.
    bool anyRowIn(int32_t top, int32_t bottom) const {
        if (workers == 1) return true;
        if (top < 0) top = 0;
        if (bottom > FrameHeight) bottom = FrameHeight;
        if (top >= bottom) return false;
        const int32_t last = (bottom - 1) >> shift;
        // Past one full round every worker has a band.
        if (last - (top >> shift) >= workers) return true;
        for (int32_t band = top >> shift; band <= last; ++band)
            if (bandOwner[band] == worker) return true;
        return false;
    }
};

}  // namespace vedrik
