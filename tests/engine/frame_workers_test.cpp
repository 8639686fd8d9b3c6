// The workers: every worker runs each job once with its own index,
// syncWorkers holds all of them until the last arrives, the count can change
// between jobs, and idle workers sleep instead of spinning.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/workers.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

struct Rounds {
    int workers = 0;
    uint32_t round = 0;
    std::vector<std::atomic<uint32_t>> seen;  // each worker's last round, written before the sync
    std::atomic<int> calls{0};
    std::atomic<int> stale{0};                // a worker read a round older than its own after the sync
    explicit Rounds(int n) : workers(n), seen(size_t(n)) {}
};

void roundJob(void* context, int worker) {
    Rounds& r = *static_cast<Rounds*>(context);
    r.calls.fetch_add(1);
    r.seen[size_t(worker)].store(r.round, std::memory_order_relaxed);
    syncWorkers();
    for (int w = 0; w < r.workers; ++w)
        if (r.seen[size_t(w)].load(std::memory_order_relaxed) != r.round) r.stale.fetch_add(1);
    // A second sync in the same job, so that no worker's next-round write
    // races with another's reads above.
    syncWorkers();
}

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

class FLAVOURED(FrameWorkers) : public testing::Test {
protected:
    void TearDown() override {
        std::string error;
        setWorkers(1, 0, error);
    }
};

TEST_F(FLAVOURED(FrameWorkers), EveryWorkerRunsEachJobOnceAndSyncHoldsAll) {
    for (int count : {1, 2, 3, 7, 16, 4, 1, 5}) {
        std::string error;
        ASSERT_TRUE(setWorkers(count, 0, error)) << error;
        ASSERT_EQ(workerCount(), count);
        Rounds r(count);
        for (uint32_t round = 1; round <= 300; ++round) {
            r.round = round;
            runOnWorkers(roundJob, &r);
            // Every worker has returned: their writes are all visible here.
            for (int w = 0; w < count; ++w) ASSERT_EQ(r.seen[size_t(w)].load(), round) << count << " workers";
        }
        EXPECT_EQ(r.calls.load(), 300 * count) << count << " workers";
        EXPECT_EQ(r.stale.load(), 0) << count << " workers: a worker passed the sync before all had arrived";
    }
}

TEST_F(FLAVOURED(FrameWorkers), CountsOutsideOneTo256AreRefusedAndChangeNothing) {
    std::string error;
    ASSERT_TRUE(setWorkers(3, 0, error));
    for (int bad : {0, -1, 257, 100000}) {
        error.clear();
        EXPECT_FALSE(setWorkers(bad, 0, error)) << bad;
        EXPECT_NE(error.find("1 to 256"), std::string::npos) << error;
        EXPECT_EQ(workerCount(), 3) << bad;
    }
}

TEST_F(FLAVOURED(FrameWorkers), IdleWorkersSleep) {
    std::string error;
    ASSERT_TRUE(setWorkers(8, 0, error)) << error;
    Rounds r(8);
    r.round = 1;
    runOnWorkers(roundJob, &r);
    // Let the workers' short spin run out, then measure an idle spell. Eight
    // spinning workers would burn about eight times the wall time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const double used = processCpuSeconds() - before;
    EXPECT_LT(used, 0.2) << "CPU seconds used by idle workers in 0.4 s";
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
