#pragma once
// The threads that draw this flavour's frames: the flavour's own worker pool
// (core/worker_pool.h).
#include <string>

#include "core/worker_pool.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

bool setFrameWorkers(int count, std::string& error);
int frameWorkerCount();
void runOnWorkers(WorkerJob job, void* context);
void syncWorkers();

}  // namespace vedrik::VEDRIK_FLAVOUR
