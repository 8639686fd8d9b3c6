/*
 * Keeps the worker count and row-band table in engine.threads, from which workerTarget builds each
 * worker's view of the shared surfaces.
 */
#include "pipeline/drawing_threads.h"

#include "core/engine_state.h"
#include "pipeline/frame_workers.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

bool setDrawingThreads(int count, int bandShift, std::string& error) {
    if (bandShift < 0 || bandShift > 9) {
        error = "bands of 2^0 to 2^9 rows";
        return false;
    }
    const bool started = setFrameWorkers(count, error);
    FrameThreads& t = engine.threads;
    // Read back instead of taken from `count`, so the bands are dealt by the number of workers
    // reported even after a failed start.
    t.workers = frameWorkerCount();
    t.bandShift = bandShift;
    for (int band = 0; band < FrameHeight; ++band) t.bandOwner[band] = uint8_t(band % t.workers);
    return started;
}

int drawingThreads() { return engine.threads.workers; }

RasterTarget workerTarget(int worker) {
    const FrameThreads& t = engine.threads;
    return RasterTarget{engine.surfaces.frame, engine.surfaces.depth,
                        RowBands{worker, t.workers, t.bandShift, t.bandOwner}};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
