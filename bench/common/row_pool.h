#pragma once
// A small pool of threads for the benchmarks' own split work (the machine's
// floor), independent of the engine's workers. The calling thread is
// worker 0; the others are started when the count is set and wait between
// jobs, spinning a little and then asleep.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vedrik::bench {

class RowPool {
public:
    using Job = void (*)(void* context, int worker, int workers);

    RowPool() = default;
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;
    ~RowPool() { stop(); }

    // Stops the running workers and starts count - 1 new ones, unless the
    // count is already `count`.
    void setWorkers(int count);
    int workers() const { return count_; }

    // job(context, w, workers) for every worker, w = 0 on the caller; returns
    // when all have returned.
    void run(Job job, void* context);

private:
    void stop();
    void loop(int worker, uint32_t seen);

    int count_ = 1;
    std::vector<std::thread> threads_;
    std::atomic<uint32_t> generation_{0};
    std::atomic<int> running_{0};
    bool stopping_ = false;
    Job job_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace vedrik::bench
