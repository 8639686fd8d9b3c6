#pragma once
// The workers: a set of threads that draw a frame together, running one job.
// The calling thread is worker 0; the others are started when the count is
// set. A job is called once on every worker with its own index; inside it,
// syncWorkers() holds each worker until all have reached it. Waiting workers
// spin through a job and for a short while after it, then sleep until the
// next (worker_pool.cpp says how long).
//
// Built without any flavour's instruction set, once for all engines: its
// code (and the library templates it instantiates) may be shared by every
// part of a program. Nothing here allocates after setWorkers: a job only
// stores its function, wakes the workers through one atomic and waits on
// another.
#include <string>

namespace vedrik {

// Most workers a pool may have.
inline constexpr int MaxWorkers = 256;

// The processors in this process's affinity mask (at least 1).
int processorsAvailable();

using WorkerJob = void (*)(void* context, int worker);

struct WorkerPool;

// Stops the pool's running workers and starts count - 1 new ones (1 ..
// MaxWorkers; 1 means the caller alone, with no pool). False, with the reason
// in `error` and the workers stopped (one thread), when the system would not
// start them or the count is outside 1 .. MaxWorkers (then nothing changes).
bool setWorkers(WorkerPool*& pool, int count, std::string& error);
int workerCount(const WorkerPool* pool);

// Runs job(context, w) for w = 0 .. count - 1, worker 0 on the calling
// thread, and returns when every worker has returned from it. Jobs must not
// throw: a worker whose job throws ends the process with a message, so that
// a frame is never left half-drawn without a word.
void runOnWorkers(WorkerPool* pool, WorkerJob job, void* context);

// Inside a job: waits until every worker has called it the same number of
// times.
void syncWorkers(WorkerPool* pool);

}  // namespace vedrik
