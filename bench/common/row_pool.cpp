#include "row_pool.h"

#include <emmintrin.h>

namespace vedrik::bench {

namespace {

// Rounds a waiting thread spins before it sleeps: the floor's runs follow
// each other within microseconds.
constexpr int SpinRounds = 1 << 14;

template <class T>
void awaitChange(const std::atomic<T>& value, T seen) {
    for (int i = 0; i < SpinRounds; ++i) {
        if (value.load(std::memory_order_acquire) != seen) return;
        _mm_pause();
    }
    while (value.load(std::memory_order_acquire) == seen) value.wait(seen, std::memory_order_acquire);
}

}  // namespace

void RowPool::setWorkers(int count) {
    if (count < 1) count = 1;
    if (count == count_) return;
    stop();
    count_ = count;
    threads_.reserve(size_t(count - 1));
    // Each worker waits for the generation after this one, so a job started
    // before the thread first runs is not missed.
    const uint32_t now = generation_.load(std::memory_order_relaxed);
    for (int w = 1; w < count; ++w) threads_.emplace_back(&RowPool::loop, this, w, now);
}

void RowPool::run(Job job, void* context) {
    if (count_ == 1) {
        job(context, 0, 1);
        return;
    }
    job_ = job;
    context_ = context;
    running_.store(count_ - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    job(context, 0, count_);
    for (int left; (left = running_.load(std::memory_order_acquire)) != 0;) awaitChange(running_, left);
}

void RowPool::stop() {
    if (threads_.empty()) return;
    stopping_ = true;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    stopping_ = false;
    count_ = 1;
}

void RowPool::loop(int worker, uint32_t seen) {
    for (;;) {
        awaitChange(generation_, seen);
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_) return;
        job_(context_, worker, count_);
        if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_one();
    }
}

}  // namespace vedrik::bench
