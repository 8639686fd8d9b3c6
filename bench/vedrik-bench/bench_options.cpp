/*
 * Turns the command line into a filled BenchOptions, or ends the process. List options are kept as
 * text while the arguments are scanned, starting from their default text, so a repeated option
 * replaces the earlier one and each list is parsed once, after the scan. Single numbers are parsed
 * as they are met, so a bad frame count is reported before a bad mode list. Every error goes
 * through one function that does not return, which is why the parsers hand back plain values with
 * no error result.
 */
#include "bench_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "flavours/thread_count.h"

namespace vedrik::bench {

namespace {

// The defaults quoted here are written by hand. The ones in force are the initial values in
// parseBenchOptions and in BenchOptions, so a changed default has to be changed in both places.
const char* const helpText =
    "usage: vedrik-bench [--modes LIST] [--flavours LIST] [--frames N] [--warmup N]\n"
    "                    [--models LIST] [--zooms LIST] [--csv FILE] [--threads N]\n"
    "                    [--scaling | --scaling-only] [--scaling-threads LIST]\n"
    "                    [--scaling-zooms LIST] [--scaling-csv FILE]\n"
    "\n"
    "Times renderFrame, and separately clearFrame alone, for every mode and flavour over\n"
    "N frames spread evenly over one full turn (default 256, the whole turn; use at least\n"
    "200 for figures worth quoting), and prints the median ms per frame and its FPS.\n"
    "\n"
    "The pixels drawn are counted in a separate, untimed pass over the same frames, face by\n"
    "face: the depth-test passes, each pixel as often as it passed (a face passing over an\n"
    "earlier one counts again); for mode 0 the frame-buffer pixels the dots lit. Mpixel/s is\n"
    "that count over the median frame time. Beside it, covered: the depth-buffer entries off\n"
    "the mode's clear value after the frame, each pixel once however often it was drawn.\n"
    "\n"
    "The floor of each row is measured in the same run, flavour-independent: what the\n"
    "mode must touch at least, done with the fastest writes the machine has. The clear of\n"
    "as many pixels as the row's frames covered on average (both surfaces; the frame\n"
    "buffer alone in mode 0), with vector stores and again with streaming stores, the\n"
    "faster taken; then a depth-tested write of as many pixels as they passed, eight (or\n"
    "four) at a time with vector compares and stores, over contiguous rows (median of 51\n"
    "runs).\n"
    "x floor is the best flavour's time over that floor. With --threads N every flavour\n"
    "draws on N threads and the floor is split over N threads the same way: the rows in\n"
    "bands of eight dealt round-robin, each thread clearing and writing its own rows, on\n"
    "threads started once, not per run.\n"
    "\n"
    "The scaling table times the best flavour in every mode at each thread count (default\n"
    "1, 2, 4, 8 and all the processors this process may run on; counts above that are left\n"
    "out) at the start-up zoom and at F3 x 6: median ms per frame, the speed-up over one\n"
    "thread, and the floor for the same thread count beside it, which shows where memory\n"
    "bandwidth caps the scaling. Each count is timed in one run of frames after the\n"
    "warm-up, one count after the other, so on a machine shared with other work compare\n"
    "rows and counts of one run only, and expect a slow spell to skew single figures.\n"
    "The passes are counted once per mode, on one thread (a frame's pixels are the same at\n"
    "any thread count).\n"
    "\n"
    "  --modes LIST     modes and ranges, e.g. 0-12 (default) or 2,9-12\n"
    "  --flavours LIST  sse2,sse3,sse4.1,avx (default: all this processor runs)\n"
    "  --frames N       timed frames per mode and flavour (default 256)\n"
    "  --warmup N       untimed frames before timing (default 8)\n"
    "  --models LIST    sample (the bundled model), fels (fels.3ds of the shared models),\n"
    "                   builtin, or paths to 3DS files (default sample,fels)\n"
    "  --zooms LIST     F3 presses after start-up, e.g. 0,3 (default)\n"
    "  --csv FILE       also write every measurement as CSV\n"
    "  --threads N      drawing threads of the flavour table, 1 to 256, 0 for one per\n"
    "                   processor (default 1)\n"
    "  --scaling        the scaling table after the flavour table\n"
    "  --scaling-only   the scaling table alone\n"
    "  --scaling-threads LIST  thread counts and 'all', e.g. 1,2,4,8,all (default)\n"
    "  --scaling-zooms LIST    F3 presses of the scaling table (default 0,6)\n"
    "  --scaling-csv FILE      also write the scaling table as CSV\n";

// Because it never returns, a caller can use it as a plain statement after a check, and the code
// below that check runs only with accepted values.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "vedrik-bench: %s\n%s", message.c_str(), helpText);
    std::exit(2);
}

// Empty items vanish: "2,,9," gives 2 and 9, and an empty text gives an empty list, which callers
// refuse where they need an entry. Spaces stay part of the item.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

int parseInt(const std::string& text, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer refuses trailing text such as "8x", but an empty text also ends at its
    // terminator, so it needs its own test. The upper bound keeps the cast to int exact and also
    // catches numbers too long for strtol, which returns the largest long for them.
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000) fail(std::string("bad ") + what + ": " + text);
    return int(v);
}

// Expands "2,9-12" to 2, 9, 10, 11, 12. Order and duplicates are kept, so a mode named twice is
// measured twice.
std::vector<int> parseModes(const std::string& text) {
    std::vector<int> modes;
    for (const std::string& item : splitList(text)) {
        const size_t dash = item.find('-');
        // Without a dash, find gives npos and substr takes the whole item. With a leading dash, as
        // in "-3", the first part is empty and parseInt refuses it.
        const int first = parseInt(item.substr(0, dash), "mode");
        const int last = dash == std::string::npos ? first : parseInt(item.substr(dash + 1), "mode");
        // Checking last alone bounds both ends, since first may not exceed it.
        if (last > 12 || first > last) fail("modes run from 0 to 12: " + item);
        for (int m = first; m <= last; ++m) modes.push_back(m);
    }
    if (modes.empty()) fail("no modes given");
    return modes;
}

// Thread counts: 1 first, then those given in order, each once; counts above
// the processors available are dropped, 'all' stands for those processors.
std::vector<int> parseThreadList(const std::string& text) {
    const int all = processorsAvailable();
    // The scaling table divides the first count's time by each other count's time, so one thread
    // has to stay in front as the base of the speed-up. It also means the list is never empty.
    std::vector<int> counts{1};
    for (const std::string& item : splitList(text)) {
        int n = all;
        if (item != "all") {
            n = parseInt(item, "thread count");
            // This test comes before the drop below: a count over MaxWorkers ends the run, while
            // one that is merely above this machine's processors is left out without a message.
            if (n < 1 || n > MaxWorkers) fail("thread counts run from 1 to 256, or all: " + item);
            if (n > all) continue;
        }
        // With four processors the default "1,2,4,8,all" becomes 1, 2, 4: the 8 is dropped and
        // 'all' is the 4 already there.
        if (std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
    }
    return counts;
}

// The three short names win over files of the same name; a file called fels has to be given as
// ./fels. Nothing is opened here, so an unreadable path shows up only when startModel skips that
// model.
BenchModel model(const std::string& item) {
    if (item == "sample") return {"sample.3ds", std::string(VEDRIK_BINARY_DIR) + "/models/sample.3ds"};
    if (item == "fels") return {"fels.3ds", std::string(VEDRIK_MODELS_DIR) + "/fels.3ds"};
    if (item == "builtin") return {"built-in", ""};
    const size_t slash = item.find_last_of('/');
    return {slash == std::string::npos ? item : item.substr(slash + 1), item};
}

}  // namespace

BenchOptions parseBenchOptions(int argc, char** argv) {
    BenchOptions o;
    std::string modes = "0-12", flavours, models = "sample,fels", zooms = "0,3";
    std::string scalingThreads = "1,2,4,8,all", scalingZooms = "0,6";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Acts as soon as it is met, so options before it have already been checked and those
        // after it are not looked at.
        if (a == "--help" || a == "-h") {
            std::fputs(helpText, stdout);
            std::exit(0);
        }
        // These two take no value and must be handled before the check for a missing one. If both
        // are given, the later decides whether the flavour table runs.
        if (a == "--scaling" || a == "--scaling-only") {
            o.scaling = true;
            o.flavourTable = a == "--scaling";
            continue;
        }
        if (i + 1 >= argc) fail("missing value after " + a);
        // Takes the next argument whatever it looks like, even one that starts with dashes, and
        // steps past it.
        const std::string v = argv[++i];
        if (a == "--modes") modes = v;
        else if (a == "--flavours") flavours = v;
        else if (a == "--frames") o.frames = parseInt(v, "frame count");
        else if (a == "--warmup") o.warmup = parseInt(v, "warm-up count");
        else if (a == "--models") models = v;
        else if (a == "--zooms") zooms = v;
        else if (a == "--csv") o.csv = v;
        else if (a == "--threads") {
            std::string error;
            if (!parseThreadCount(v.c_str(), o.threads, error)) fail(error);
        } else if (a == "--scaling-threads") scalingThreads = v;
        else if (a == "--scaling-zooms") scalingZooms = v;
        else if (a == "--scaling-csv") o.scalingCsv = v;
        else fail("unknown option " + a);
    }
    // The median and the spacing of frames over the turn both need at least one frame: the latter
    // divides by this count. A warm-up of zero is accepted.
    if (o.frames < 1) fail("at least one frame is needed");
    o.modes = parseModes(modes);
    // The one list that may stay empty: chosenEngines then takes every flavour the processor
    // supports.
    o.flavours = splitList(flavours);
    for (const std::string& m : splitList(models)) o.models.push_back(model(m));
    if (o.models.empty()) fail("no models given");
    for (const std::string& z : splitList(zooms)) o.zooms.push_back(parseInt(z, "zoom"));
    if (o.zooms.empty()) fail("no zooms given");
    // The scaling lists are parsed even when no scaling table was asked for, so a bad one still
    // ends the run.
    o.scalingThreads = parseThreadList(scalingThreads);
    for (const std::string& z : splitList(scalingZooms)) o.scalingZooms.push_back(parseInt(z, "zoom"));
    if (o.scalingZooms.empty()) fail("no scaling zooms given");
    return o;
}

}  // namespace vedrik::bench
