/*
 * Keeps this flavour's own pool pointer, null at start, and hands it to the shared pool functions
 * on each call.
 */
#include "pipeline/frame_workers.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
constinit WorkerPool* pool = nullptr;
}  // namespace

bool setFrameWorkers(int count, std::string& error) { return setPoolWorkers(pool, count, error); }
int frameWorkerCount() { return poolWorkers(pool); }
void runOnWorkers(WorkerJob job, void* context) { runOnPool(pool, job, context); }
void syncWorkers() { syncPool(pool); }

}  // namespace vedrik::VEDRIK_FLAVOUR
