// vedrik-startup-bench: the start-up cost of each table and the per-frame cost
// of clearing and transforming, in every flavour this processor runs, with a
// memset of the same bytes for comparison, the fork-join cost of the drawing
// threads, and a summary after the table.
//   vedrik-startup-bench [Google Benchmark flags] [MODEL.3ds]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flavours/flavours.h"
#include "flavours/thread_count.h"
#include "import/model_loader.h"
#include "startup_benchmarks.h"

using namespace vedrik;

namespace {

// The console table as usual, keeping each run's real time per iteration.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            seconds_[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) counters_[run.benchmark_name() + ":" + name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration, or a negative value when the run is missing.
    double seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1.0 : it->second;
    }

    // A counter of a run, or a negative value when either is missing.
    double counter(const std::string& run, const std::string& name) const {
        auto it = counters_.find(run + ":" + name);
        return it == counters_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
};

// A cell of the summary: the value scaled, or "-" when that run was filtered out.
std::string cell(double seconds, double scale, const char* format) {
    if (seconds < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, seconds * scale);
    return text;
}

void printSummary(const SummaryReporter& reporter) {
    std::printf("\nSummary (targets: plain clear within 1.5x of memset; start-up below 100 ms)\n");
    std::printf("%-8s %10s %10s %7s %10s %11s %12s\n", "flavour", "clear us", "memset us", "ratio", "trail us",
                "transf. us", "start-up ms");
    for (const EngineApi* engine : allEngines()) {
        if (!flavourSupported(engine->flavour)) continue;
        auto s = [&](const char* what) { return reporter.seconds(std::string(what) + "/" + engine->name); };
        double clear = s("Clear"), memset = s("Memset"), startUp = s("StartUp");
        double ratio = clear >= 0 && memset > 0 ? clear / memset : -1.0;
        std::string ratioCell = cell(ratio, 1.0, "%.2f") + (ratio > 1.5 ? "!" : "");
        std::string startCell = cell(startUp, 1e3, "%.2f") + (startUp >= 0.1 ? "!" : "");
        std::printf("%-8s %10s %10s %7s %10s %11s %12s\n", engine->name, cell(clear, 1e6, "%.1f").c_str(),
                    cell(memset, 1e6, "%.1f").c_str(), ratioCell.c_str(), cell(s("ClearTrail"), 1e6, "%.1f").c_str(),
                    cell(s("Transform"), 1e6, "%.1f").c_str(), startCell.c_str());
    }
    std::printf("(! marks a figure over its target)\n");

    // Fork-join: real time per empty frame job, in microseconds.
    const int all = processorsAvailable();
    std::vector<int> counts;
    for (int n : {2, 4, 8})
        if (n < all) counts.push_back(n);
    if (all > 1) counts.push_back(all);
    if (counts.empty()) return;
    std::printf("\nFork-join per frame, us: an empty job on the drawing threads / with one syncWorkers inside;\n"
                "median, 90th percentile and mean of the iterations\n");
    std::printf("%-8s %-6s", "flavour", "");
    for (int n : counts) std::printf(" %15s", (std::to_string(n) + " threads").c_str());
    std::printf("\n");
    for (const EngineApi* engine : allEngines()) {
        if (!flavourSupported(engine->flavour)) continue;
        auto run = [&](const char* what, int n) {
            return std::string(what) + "/" + engine->name + "/threads:" + std::to_string(n) + "/real_time";
        };
        const char* const rows[][2] = {{"median", "median_us"}, {"p90", "p90_us"}, {"mean", nullptr}};
        for (int r = 0; r < 3; ++r) {
            const char* const* row = rows[r];
            std::printf("%-8s %-6s", r == 0 ? engine->name : "", row[0]);
            for (int n : counts) {
                auto us = [&](const char* what) {
                    if (!row[1]) return cell(reporter.seconds(run(what, n)), 1e6, "%.1f");
                    return cell(reporter.counter(run(what, n), row[1]), 1.0, "%.1f");
                };
                std::printf(" %15s", (us("ForkJoin") + " / " + us("ForkJoinSync")).c_str());
            }
            std::printf("\n");
        }
    }
    std::printf("(%d processors in this process's affinity mask)\n", all);
}

}  // namespace

int main(int argc, char** argv) {
    // Colour only on a terminal, and never when asked not to.
    bool colour = isatty(STDOUT_FILENO);
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no") colour = false;
    }
    benchmark::Initialize(&argc, argv);
    std::string path = argc > 1 ? argv[1] : std::string(VEDRIK_BINARY_DIR) + "/models/sample.3ds";
    const ModelFile model = readModelFile(path, ModelFormats::Only3ds);
    if (!model.ok()) {
        std::fprintf(stderr, "vedrik-startup-bench: %s\n", model.line.c_str());
        return 2;
    }
    std::printf("Model: %s (%u bytes)\n", path.c_str(), model.size);

    const uint8_t* bytes = model.bytes.get();
    const uint32_t size = model.size;
    if (flavourSupported(SimdFlavour::SSE2)) sse2::registerStartUpBenchmarks(bytes, size);
    if (flavourSupported(SimdFlavour::SSE3)) sse3::registerStartUpBenchmarks(bytes, size);
    if (flavourSupported(SimdFlavour::SSE41)) sse41::registerStartUpBenchmarks(bytes, size);
    if (flavourSupported(SimdFlavour::AVX)) avx::registerStartUpBenchmarks(bytes, size);
    if (flavourSupported(SimdFlavour::SSE2)) sse2::registerForkJoinBenchmarks();
    if (flavourSupported(SimdFlavour::SSE3)) sse3::registerForkJoinBenchmarks();
    if (flavourSupported(SimdFlavour::SSE41)) sse41::registerForkJoinBenchmarks();
    if (flavourSupported(SimdFlavour::AVX)) avx::registerForkJoinBenchmarks();

    SummaryReporter reporter(colour);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
