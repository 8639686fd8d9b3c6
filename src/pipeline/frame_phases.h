#pragma once
// Timestamps of the phases of a frame on several workers, for finding what
// bounds a threaded frame. Compiled in only with -DVEDRIK_FRAME_PHASES=ON
// (off by default): it reads the clock a few times per worker and frame and
// draws nothing differently. At exit it prints to stderr, averaged over the
// frames drawn on workers: the frame as the caller saw it, and per worker
// (mean and largest over the workers) the wait to start, the passes over
// vertices with the set-up and binning of faces, the wait at the barrier,
// the chunks, and the wait at the end for the last worker; also how many
// chunks a face was drawn in on average.
#include "core/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vedrik::VEDRIK_FLAVOUR {

struct FramePhases {
    using Clock = std::chrono::steady_clock;
    enum Mark { Started, Binned, Synced, Done, Marks };
    Clock::time_point call, back;
    struct alignas(64) Marked {
        Clock::time_point t[Marks];
        double cpu[Marks];  // the worker's own processor time, us
    };
    Marked at[MaxWorkers];
    // A line of its own per worker, counted by it alone.
    struct alignas(64) Count {
        long long n = 0;
    };
    Count faceDraws[MaxWorkers];
    // Sums over the frames: [phase][0] mean over workers, [phase][1] largest.
    double sum[Marks + 1][2] = {};
    double frameSum = 0, drawsPerFace = 0;
    // The chunks phase on a processor, summed over the workers, against its
    // wall time summed over them.
    double chunkCpu = 0, chunkWall = 0, jobCpu = 0;
    long long frames = 0;
    int workers = 0;

    static double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
    static double threadCpuUs() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
    }
    void mark(int worker, Mark m) {
        at[worker].t[m] = Clock::now();
        at[worker].cpu[m] = threadCpuUs();
    }
    void start() { call = Clock::now(); }
    void finish(int n, int faceCount) {
        back = Clock::now();
        workers = n;
        long long draws = 0;
        for (int p = 0; p <= Marks; ++p) {
            double total = 0, most = 0;
            for (int w = 0; w < n; ++w) {
                const Clock::time_point from = p == 0 ? call : at[w].t[p - 1];
                const Clock::time_point to = p == Marks ? back : at[w].t[p];
                const double d = us(to - from);
                total += d;
                most = std::max(most, d);
            }
            sum[p][0] += total / n;
            sum[p][1] += most;
        }
        for (int w = 0; w < n; ++w) {
            draws += faceDraws[w].n, faceDraws[w].n = 0;
            chunkCpu += at[w].cpu[Done] - at[w].cpu[Synced];
            chunkWall += us(at[w].t[Done] - at[w].t[Synced]);
            jobCpu += at[w].cpu[Done] - at[w].cpu[Started];
        }
        drawsPerFace += faceCount > 0 ? double(draws) / faceCount : 0;
        frameSum += us(back - call);
        ++frames;
    }
    ~FramePhases() {
        if (frames == 0) return;
        const double f = double(frames);
        std::fprintf(stderr,
                     "frame phases (" VEDRIK_FLAVOUR_NAME ", %d workers, %lld frames, us mean/max over workers): "
                     "frame %.1f | wake %.1f/%.1f | vertices+faces set up+binned %.1f/%.1f | barrier %.1f/%.1f | "
                     "chunks %.1f/%.1f | end wait %.1f/%.1f | chunks per face %.2f | chunks on a processor %.0f%% | "
                     "job processor time, all workers %.1f\n",
                     workers, frames, frameSum / f, sum[0][0] / f, sum[0][1] / f, sum[1][0] / f, sum[1][1] / f,
                     sum[2][0] / f, sum[2][1] / f, sum[3][0] / f, sum[3][1] / f, sum[4][0] / f, sum[4][1] / f,
                     drawsPerFace / f, chunkWall > 0 ? 100 * chunkCpu / chunkWall : 0, jobCpu / f);
    }
};

inline FramePhases framePhases;

}  // namespace vedrik::VEDRIK_FLAVOUR
