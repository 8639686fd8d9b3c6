#pragma once
// The threads that draw a frame together. The calling thread is worker 0;
// the others are started once, when the count is set, and sleep between
// frames. A frame hands every worker the same job with its own index; inside
// it, syncWorkers() holds each worker until all have reached it.
//
// Nothing here allocates after setFrameWorkers: a frame only stores the job,
// wakes the workers through one atomic and waits on another.
#include <string>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline constexpr int MaxFrameWorkers = 256;

using WorkerJob = void (*)(void* context, int worker);

// Stops the running workers and starts count - 1 new ones (1 .. 256; 1 means
// the caller alone). False, with the reason in `error` and the workers
// stopped (one thread), when the system would not start them.
bool setFrameWorkers(int count, std::string& error);
int frameWorkerCount();

// Runs job(context, w) for w = 0 .. count - 1, worker 0 on the calling
// thread, and returns when every worker has returned from it. A job that
// throws makes this throw the first such exception once all have returned, so
// a frame is never left half-drawn without a word.
void runOnWorkers(WorkerJob job, void* context);

// Inside a job: waits until every worker has called it the same number of
// times. The frame's passes use it between the per-vertex work and the faces.
void syncWorkers();

}  // namespace vedrik::VEDRIK_FLAVOUR
