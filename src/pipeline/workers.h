#pragma once
// The workers that draw this flavour's frames (the flavour's own
// WorkerPool, core/worker_pool.h), how the frame's rows are cut into the
// chunks they take (pipeline/chunk_layout.h) and each worker's bins of faces
// by chunk (pipeline/face_bins.h). Worker 0 is the calling thread.
#include <string>

#include "core/raster_target.h"
#include "core/worker_pool.h"
#include "flavour.h"
#include "pipeline/face_bins.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Starts the workers (1 to MaxWorkers; 1 draws on the caller alone) and
// sets how the rows are cut: chunkRows 0 cuts them after the work, 1 to
// FrameHeight in chunks of that many rows. Between frames only. False, with
// the reason, when the workers cannot be started (then frames are drawn on
// one thread) or chunkRows is out of range (then nothing changes).
bool setWorkers(int count, int chunkRows, std::string& error);
int workerCount();

// Runs job(context, w) on every worker w, worker 0 on the caller; inside the
// job, syncWorkers() holds each worker until all have reached it.
void runOnWorkers(WorkerJob job, void* context);
void syncWorkers();

// Worker w's bins, 0 <= w < workerCount(), and the rows each face draws
// (MaxFaces of them), while there are several workers.
FaceBins& workerBins(int worker);
FaceRows* faceRowsOfFrame();

// The surfaces and rows first .. end - 1 of them.
RasterTarget chunkTarget(int first, int end);

}  // namespace vedrik::VEDRIK_FLAVOUR
