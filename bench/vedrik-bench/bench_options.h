#pragma once
// Command line of vedrik-bench.
#include <string>
#include <vector>

namespace vedrik::bench {

struct BenchModel {
    std::string name;  // as printed
    std::string path;  // empty for the built-in object
};

struct BenchOptions {
    std::vector<int> modes;
    std::vector<std::string> flavours;  // option names: sse2, sse3, sse4.1, avx
    int frames = 256;                   // one full turn
    int warmup = 8;
    std::vector<BenchModel> models;
    std::vector<int> zooms;  // F3 presses after start-up
    std::string csv;         // empty: no CSV
    int threads = 1;         // workers of the flavour table

    bool flavourTable = true;
    bool scaling = false;  // the scaling table, after the flavour table if that runs
    // Thread counts of the scaling table, 1 first, none above the processors
    // this process may run on; the last is all of them unless a list was given.
    std::vector<int> scalingThreads;
    std::vector<int> scalingZooms;  // default 0,6
    std::string scalingCsv;         // empty: no CSV
};

// Exits with the help text on --help, with a message and status 2 on a bad option.
BenchOptions parseBenchOptions(int argc, char** argv);

}  // namespace vedrik::bench
