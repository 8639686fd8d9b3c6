#include "core/worker_pool.h"

#include <emmintrin.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten/threading.h>

#include <climits>
#include <cmath>
#endif

namespace vedrik {

using Clock = std::chrono::steady_clock;

// How long a waiting worker spins before it sleeps. Inside a job (at a
// barrier, or the caller waiting for the job's end) a worker spins for as
// long as the phase lasts: a frame's phases follow each other within
// microseconds, and a sleep and wake-up costs tens of them. Between jobs a
// worker spins for IdleSpin after the job, longer than a running frame loop
// takes to show a frame and start the next, then sleeps: while the loop is
// paused or its window hidden, idle workers use no processor time. A worker
// that finds it lost its core while spinning (the clock jumped by more than
// Preempted between two looks) sleeps at once: the machine has more to run
// than cores, and a spinning worker would keep the one it waits for, or
// other programs, from running. PhaseSpin bounds a spin whatever happens.
// Neither spin when there are more workers than processors to run them.
inline constexpr Clock::duration PhaseSpin = std::chrono::milliseconds(5);
inline constexpr Clock::duration IdleSpin = std::chrono::milliseconds(2);
inline constexpr Clock::duration Preempted = std::chrono::microseconds(100);

struct WorkerPool {
    int count = 1;
    Clock::duration phaseSpin{0}, idleSpin{0};

    std::vector<std::thread> threads;
    // Advanced by the caller to start a job (or to stop); the job and its
    // context are written before it and read after it.
    std::atomic<uint32_t> generation{0};
    bool stopping = false;
    WorkerJob job = nullptr;
    void* context = nullptr;
    // Workers other than 0 still inside the current job.
    std::atomic<int> running{0};

    // syncWorkers: arrivals at the current barrier, and the barrier's round.
    std::atomic<int> arrived{0};
    std::atomic<uint32_t> round{0};
};

namespace {

// Waits until `value` differs from `seen`: spinning for up to `spinFor`
// first, then asleep.
template <class T>
void awaitChange(const std::atomic<T>& value, T seen, Clock::duration spinFor) {
    if (spinFor > Clock::duration::zero()) {
        Clock::time_point last = Clock::now();
        const Clock::time_point until = last + spinFor;
        for (uint32_t i = 0;; ++i) {
            if (value.load(std::memory_order_acquire) != seen) return;
            _mm_pause();
            // Every 64 pauses (a few microseconds) the clock is read, and the
            // core is offered to a thread that lost it, such as the worker
            // this one waits for when other work holds cores.
            if ((i & 63) == 63) {
                const Clock::time_point before = Clock::now();
                if (before >= until || before - last > Preempted) break;
                sched_yield();
                last = Clock::now();
                if (last - before > Preempted) break;  // the yield gave the core away
            }
        }
    }
#if defined(__EMSCRIPTEN__)
    // This library's atomic waits have no futex behind them in WebAssembly:
    // they poll with sleeps that grow to milliseconds, longer than a frame's
    // passes. emscripten's futex wakes at once (a worker blocks in it, the
    // browser's main thread, which may not block, spins).
    static_assert(sizeof(T) == sizeof(uint32_t));
    while (value.load(std::memory_order_acquire) == seen)
        emscripten_futex_wait(const_cast<std::atomic<T>*>(&value), uint32_t(seen), INFINITY);
#else
    while (value.load(std::memory_order_acquire) == seen) value.wait(seen, std::memory_order_acquire);
#endif
}

// Wakes the threads waiting in awaitChange on `value`: one, or all.
template <class T>
void wakeOne(std::atomic<T>& value) {
#if defined(__EMSCRIPTEN__)
    emscripten_futex_wake(&value, 1);
#else
    value.notify_one();
#endif
}
template <class T>
void wakeAll(std::atomic<T>& value) {
#if defined(__EMSCRIPTEN__)
    emscripten_futex_wake(&value, INT_MAX);
#else
    value.notify_all();
#endif
}

// The engine's jobs do not throw; should one ever, the process ends with a
// word rather than going on with a frame some rows of which were not drawn,
// or with workers waiting at a barrier the failed one never reaches.
void runJob(WorkerPool& p, int worker) noexcept {
    try {
        p.job(p.context, worker);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vedrik: worker %d failed: %s\n", worker, e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "vedrik: worker %d failed\n", worker);
        std::abort();
    }
}

void workerLoop(WorkerPool* p, int worker) {
    uint32_t seen = 0;
    for (;;) {
        awaitChange(p->generation, seen, p->idleSpin);
        seen = p->generation.load(std::memory_order_acquire);
        if (p->stopping) return;
        runJob(*p, worker);
        if (p->running.fetch_sub(1, std::memory_order_acq_rel) == 1) wakeOne(p->running);
    }
}

void stopPool(WorkerPool*& pool) {
    if (!pool) return;
    pool->stopping = true;
    pool->generation.fetch_add(1, std::memory_order_release);
    wakeAll(pool->generation);
    for (std::thread& t : pool->threads) t.join();
    delete pool;
    pool = nullptr;
}


}  // namespace

int processorsAvailable() {
#if defined(__EMSCRIPTEN__)
    // No affinity in WebAssembly: the processors the browser (or node) reports.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? n : 1;
#endif
}

bool setWorkers(WorkerPool*& pool, int count, std::string& error) {
    if (count < 1 || count > MaxWorkers) {
        error = "the thread count must be 1 to " + std::to_string(MaxWorkers);
        return false;
    }
    if (workerCount(pool) == count) return true;
    stopPool(pool);
    if (count == 1) return true;

    WorkerPool* p = new WorkerPool;
    p->count = count;
    if (count <= processorsAvailable()) {
        p->phaseSpin = PhaseSpin;
        p->idleSpin = IdleSpin;
    }
    p->threads.reserve(size_t(count - 1));
    // The workers block every signal they can, so that the program's
    // handlers run on the thread that owns the window.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        for (int w = 1; w < count; ++w) p->threads.emplace_back(workerLoop, p, w);
    } catch (const std::system_error& e) {
        error = "cannot start " + std::to_string(count - 1) + " worker threads: " + e.what();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    pool = p;
    if (!error.empty()) {
        stopPool(pool);
        return false;
    }
    return true;
}

int workerCount(const WorkerPool* pool) { return pool ? pool->count : 1; }

void runOnWorkers(WorkerPool* pool, WorkerJob job, void* context) {
    if (!pool) {
        job(context, 0);
        return;
    }
    WorkerPool& p = *pool;
    p.job = job;
    p.context = context;
    p.running.store(p.count - 1, std::memory_order_relaxed);
    p.generation.fetch_add(1, std::memory_order_release);
    wakeAll(p.generation);
    runJob(p, 0);
    for (int left; (left = p.running.load(std::memory_order_acquire)) != 0;)
        awaitChange(p.running, left, p.phaseSpin);
}

void syncWorkers(WorkerPool* pool) {
    if (!pool) return;
    WorkerPool& p = *pool;
    // The round cannot move on before this worker has arrived.
    const uint32_t round = p.round.load(std::memory_order_acquire);
    if (p.arrived.fetch_add(1, std::memory_order_acq_rel) == p.count - 1) {
        p.arrived.store(0, std::memory_order_relaxed);
        p.round.fetch_add(1, std::memory_order_release);
        wakeAll(p.round);
        return;
    }
    awaitChange(p.round, round, p.phaseSpin);
}

}  // namespace vedrik
