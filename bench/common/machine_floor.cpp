#include "machine_floor.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/surface_layout.h"
#include "row_pool.h"

namespace vedrik::bench {

namespace {

alignas(64) uint32_t frame[FramePixels];
alignas(64) uint32_t depth[FramePixels];

// The engine's bands: eight rows each, dealt round-robin.
constexpr int BandRows = 8;
constexpr int Bands = (FrameHeight + BandRows - 1) / BandRows;
constexpr int BandPixels = BandRows * FrameWidth;  // a multiple of 8

enum class Isa { Sse2, Avx, Avx2 };
enum class Clear { Vector, Stream };

Isa bestIsa() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Isa::Avx2;
    if (__builtin_cpu_supports("avx")) return Isa::Avx;
    return Isa::Sse2;
}

// Fills n pixels (a multiple of 8, from a 32-byte boundary) with v.
void fillSse2(uint32_t* p, int n, uint32_t v) {
    const __m128i x = _mm_set1_epi32(int32_t(v));
    for (int i = 0; i < n; i += 8) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i + 4), x);
    }
}
__attribute__((target("avx"))) void fillAvx(uint32_t* p, int n, uint32_t v) {
    const __m256 x = _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(v)));
    for (int i = 0; i < n; i += 8) _mm256_store_ps(reinterpret_cast<float*>(p + i), x);
}
void fillStream(uint32_t* p, int n, uint32_t v) {
    const __m128i x = _mm_set1_epi32(int32_t(v));
    for (int i = 0; i < n; i += 8) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), x);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 4), x);
    }
}

// Depth-tested writes of n pixels (a multiple of 8) at depth z: where z is
// below the stored depth, the depth and the colour are written.
void passSse2(uint32_t* f, uint32_t* d, int n, uint32_t z, uint32_t colour) {
    const __m128i zz = _mm_set1_epi32(int32_t(z)), cc = _mm_set1_epi32(int32_t(colour));
    for (int i = 0; i < n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        __m128i* fp = reinterpret_cast<__m128i*>(f + i);
        const __m128i stored = _mm_load_si128(dp);
        const __m128i pass = _mm_cmpgt_epi32(stored, zz);
        _mm_store_si128(dp, _mm_or_si128(_mm_and_si128(pass, zz), _mm_andnot_si128(pass, stored)));
        _mm_store_si128(fp, _mm_or_si128(_mm_and_si128(pass, cc), _mm_andnot_si128(pass, _mm_load_si128(fp))));
    }
}
__attribute__((target("avx2"))) void passAvx2(uint32_t* f, uint32_t* d, int n, uint32_t z, uint32_t colour) {
    const __m256i zz = _mm256_set1_epi32(int32_t(z)), cc = _mm256_set1_epi32(int32_t(colour));
    for (int i = 0; i < n; i += 8) {
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        __m256i* fp = reinterpret_cast<__m256i*>(f + i);
        const __m256i stored = _mm256_load_si256(dp);
        const __m256i pass = _mm256_cmpgt_epi32(stored, zz);
        _mm256_store_si256(dp, _mm256_blendv_epi8(stored, zz, pass));
        _mm256_store_si256(fp, _mm256_blendv_epi8(_mm256_load_si256(fp), cc, pass));
    }
}
// Without depths (mode 0): plain colour writes.
void writeColours(Isa isa, uint32_t* f, int n, uint32_t colour) {
    if (isa == Isa::Sse2) fillSse2(f, n, colour);
    else fillAvx(f, n, colour);
}

struct FloorJob {
    FloorWork work;
    Isa isa;
    Clear clear;
    uint32_t colour;
};

void fill(const FloorJob& job, uint32_t* p, int n, uint32_t v) {
    if (job.clear == Clear::Stream) fillStream(p, n, v);
    else if (job.isa == Isa::Sse2) fillSse2(p, n, v);
    else fillAvx(p, n, v);
}

// Calls span(at, n) over the first `pixels` pixels of the worker's bands, in
// band order, n a multiple of 8; again from its first band (with the next
// round number) while pixels are left.
template <class Span>
void overBands(int worker, int workers, long long pixels, Span&& span) {
    for (uint32_t round = 0; pixels > 0; ++round) {
        for (int band = worker; band < Bands && pixels > 0; band += workers) {
            const int rows = std::min(BandRows, FrameHeight - band * BandRows);
            const int n = int(std::min<long long>((pixels + 7) & ~7LL, rows * FrameWidth));
            span(size_t(band) * BandPixels, n, round);
            pixels -= n;
        }
    }
}

// One worker's part: its share of the clear in its own rows, then its share
// of the passes there, each round one depth nearer, so every test passes.
void floorWork(void* context, int worker, int workers) {
    const FloorJob& job = *static_cast<const FloorJob*>(context);
    // Past 85 workers some have no band; the work goes to those that have.
    const int drawing = std::min(workers, Bands);
    if (worker >= drawing) return;
    auto share = [&](long long total) { return total / drawing + (worker < total % drawing ? 1 : 0); };
    // A covered pixel is cleared once: at most the whole frame.
    const long long covered = std::min<long long>(job.work.covered, FramePixels);
    overBands(worker, drawing, share(covered), [&](size_t at, int n, uint32_t) {
        fill(job, frame + at, n, 0);
        if (job.work.depth) fill(job, depth + at, n, DepthClearInt);
    });
    if (job.clear == Clear::Stream) _mm_sfence();
    overBands(worker, drawing, share(job.work.passes), [&](size_t at, int n, uint32_t round) {
        if (!job.work.depth) return writeColours(job.isa, frame + at, n, job.colour);
        const uint32_t z = DepthClearInt - 1 - round;
        if (job.isa == Isa::Avx2) passAvx2(frame + at, depth + at, n, z, job.colour);
        else passSse2(frame + at, depth + at, n, z, job.colour);
    });
}

RowPool& floorPool() {
    static RowPool pool;
    return pool;
}

Clear lastFastest = Clear::Vector;

double medianMs(RowPool& pool, FloorJob job, int repeats) {
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        job.colour = 0xFF808080u + uint32_t(r);
        const auto t0 = std::chrono::steady_clock::now();
        pool.run(floorWork, &job);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

double machineFloorMs(const FloorWork& work, int threads, int repeats) {
    RowPool& pool = floorPool();
    pool.setWorkers(std::clamp(threads, 1, 256));
    // Every pixel starts at the clear values, so the first run's passes pass.
    std::fill(frame, frame + FramePixels, 0u);
    std::fill(depth, depth + FramePixels, DepthClearInt);
    const Isa isa = bestIsa();
    const double vector = medianMs(pool, FloorJob{work, isa, Clear::Vector, 0}, repeats);
    const double stream = medianMs(pool, FloorJob{work, isa, Clear::Stream, 0}, repeats);
    lastFastest = stream < vector ? Clear::Stream : Clear::Vector;
    return std::min(vector, stream);
}

const char* machineFloorWrites() {
    const Isa isa = bestIsa();
    const bool stream = lastFastest == Clear::Stream;
    if (isa == Isa::Avx2) return stream ? "vector stores (avx2), streaming clear" : "vector stores (avx2), vector clear";
    if (isa == Isa::Avx) return stream ? "vector stores (avx), streaming clear" : "vector stores (avx), vector clear";
    return stream ? "vector stores (sse2), streaming clear" : "vector stores (sse2), vector clear";
}

}  // namespace vedrik::bench
