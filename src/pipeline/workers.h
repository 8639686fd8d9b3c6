#pragma once
// The workers that draw this flavour's frames (the flavour's own
// WorkerPool, core/worker_pool.h) and how the frame's rows are dealt to
// them (core/row_bands.h). Worker 0 is the calling thread.
#include <string>

#include "core/raster_target.h"
#include "core/worker_pool.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Starts the workers (1 to MaxWorkers; 1 draws on the caller alone) and
// deals the rows in bands of 2^bandShift rows (0 to MaxBandShift)
// round-robin. Between frames only. False, with the reason, when the workers
// cannot be started; then frames are drawn on one thread.
bool setWorkers(int count, int bandShift, std::string& error);
int workerCount();

// Runs job(context, w) on every worker w, worker 0 on the caller; inside the
// job, syncWorkers() holds each worker until all have reached it.
void runOnWorkers(WorkerJob job, void* context);
void syncWorkers();

// The surfaces and the rows of worker w.
RasterTarget workerTarget(int worker);

}  // namespace vedrik::VEDRIK_FLAVOUR
