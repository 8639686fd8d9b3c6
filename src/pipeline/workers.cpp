#include "pipeline/workers.h"

#include "core/engine_state.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
constinit WorkerPool* pool = nullptr;
}  // namespace

bool setWorkers(int count, int bandShift, std::string& error) {
    if (bandShift < 0 || bandShift > MaxBandShift) {
        static_assert(MaxBandShift == 9);
        error = "bands of 2^0 to 2^9 rows";
        return false;
    }
    const bool started = vedrik::setWorkers(pool, count, error);
    FrameWorkers& w = engine.workers;
    w.count = vedrik::workerCount(pool);
    w.bandShift = bandShift;
    for (int band = 0; band < FrameHeight; ++band) w.bandOwner[band] = uint8_t(band % w.count);
    return started;
}

int workerCount() { return engine.workers.count; }

void runOnWorkers(WorkerJob job, void* context) { vedrik::runOnWorkers(pool, job, context); }
void syncWorkers() { vedrik::syncWorkers(pool); }

RasterTarget workerTarget(int worker) {
    const FrameWorkers& w = engine.workers;
    return RasterTarget{engine.surfaces.frame, engine.surfaces.depth,
                        RowBands{worker, w.count, w.bandShift, w.bandOwner}};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
