// Frames drawn by several threads are bit for bit the frames of one thread,
// both surfaces, in every mode and flavour, whatever keys came before: each
// run replays one key script (zoom in far, the trail, model swaps, mode
// changes, seeded lights) and records both surfaces after every frame; the
// runs at 2, 3, 4, 7, 8, 15 and 16 threads (and, on the built-in object, with
// chunks of 1 and 32 rows) must record what the run on one thread recorded.
//
// For the slower ThreadSanitizer build, VEDRIK_THREAD_COUNTS (say "4")
// narrows the counts compared with one thread, and VEDRIK_THREAD_SCRIPT
// replaces the key script with a shorter one.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/testbed/key_table.h"
#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/paths.h"
#include "writer3ds.h"

using namespace vedrik;
using vedrik::test::supportedEngines;

namespace {

struct Split {
    int threads;
    int chunkRows;  // 0: chunks that follow the work
};

// One thread first, then the counts to compare with it; `chunks` adds chunks
// of 1 and 32 rows.
std::vector<Split> splits(bool chunks) {
    std::vector<Split> all{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {7, 0}, {8, 0}, {15, 0}, {16, 0}};
    if (chunks) all.insert(all.end(), {{3, 1}, {2, 32}});
    const char* only = std::getenv("VEDRIK_THREAD_COUNTS");
    if (!only || !*only) return all;
    std::vector<Split> chosen{{1, 0}};
    std::stringstream list(only);
    for (std::string item; std::getline(list, item, ',');)
        if (int n = std::atoi(item.c_str()); n > 1) chosen.push_back({n, 0});
    return chosen;
}

// Both surfaces, two pixels at a time in four independent chains (a hash
// per frame of ~6 MB is most of this test's time).
uint64_t surfacesHash(const EngineApi& e) {
    uint64_t h[4] = {1, 2, 3, 4};
    auto mix = [&h](const uint32_t* p) {
        static_assert(FramePixels % 8 == 0);
        for (int i = 0; i < FramePixels; i += 8)
            for (int k = 0; k < 4; ++k) {
                uint64_t w;
                std::memcpy(&w, p + i + 2 * k, sizeof w);
                h[k] = (h[k] ^ w) * 0x9E3779B97F4A7C15ull;
                h[k] ^= h[k] >> 29;
            }
    };
    mix(e.frameBuffer);
    mix(e.depthBuffer);
    return h[0] ^ (h[1] * 3) ^ (h[2] * 5) ^ (h[3] * 7);
}

// The script, one word per step: a number draws that many frames, a key name
// presses it ("F3*9" nine times); "tab" reseeds the lights with a fixed seed.
const char* const Script =
    "2 F3*9 2 F1 3 F2 2 space 2 F2 F3*12 2 F1 2 F4*25 2 "
    "tab 1 space 1 F1 F3*4 2";

struct Run {
    std::vector<uint64_t> hashes;
    std::vector<int> modes;  // the mode each frame was drawn in
    std::string failure;
};

// One start-up, then the script once in each mode in turn, each picking up
// the state the last one left (zoom, trail, model, lights).
Run runScript(const EngineApi& e, const std::vector<uint8_t>* model, const Split& split) {
    Run run;
    std::string error;
    if (!e.setWorkersChunked(split.threads, split.chunkRows, error)) {
        run.failure = "cannot start threads: " + error;
        return run;
    }
    if (model)
        e.startEngine(model->data(), uint32_t(model->size()));
    else
        e.startEngineBuiltIn();
    const char* script = std::getenv("VEDRIK_THREAD_SCRIPT");
    uint16_t seed = 7;
    for (int mode = 0; mode < RenderModeCount; ++mode) {
        e.writable.view->renderMode = RenderMode(mode);
        std::stringstream steps(script && *script ? script : Script);
        for (std::string step; steps >> step;) {
            int times = 1;
            if (const size_t star = step.find('*'); star != std::string::npos) {
                times = std::atoi(step.c_str() + star + 1);
                step.resize(star);
            }
            for (int k = 0; k < times; ++k) {
                if (step[0] >= '0' && step[0] <= '9') {
                    for (int f = std::atoi(step.c_str()); f > 0; --f) {
                        e.renderAndAdvance();
                        run.hashes.push_back(surfacesHash(e));
                        run.modes.push_back(e.view->renderMode);
                    }
                } else {
                    // A key by its name in the key table, in either case.
                    std::string name = step;
                    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                    const KeyEntry* key = keyByScriptName(name);
                    if (!key) {
                        run.failure = "unknown step '" + step + "'";
                        return run;
                    }
                    runEngineCommand(e, key->command, key->command == Command::NewLights
                                                          ? std::optional<uint16_t>(seed++)
                                                          : std::nullopt);
                }
            }
        }
    }
    e.setWorkers(1, error);
    return run;
}

void expectSameFramesAtEveryCount(const std::vector<uint8_t>* model, const std::string& label, bool chunks = false) {
    for (const EngineApi* e : supportedEngines()) {
        const std::vector<Split> all = splits(chunks);
        const Run one = runScript(*e, model, all[0]);
        ASSERT_TRUE(one.failure.empty()) << one.failure;
        for (size_t s = 1; s < all.size(); ++s) {
            const Run many = runScript(*e, model, all[s]);
            ASSERT_TRUE(many.failure.empty()) << many.failure;
            ASSERT_EQ(many.hashes.size(), one.hashes.size());
            for (size_t f = 0; f < one.hashes.size(); ++f)
                ASSERT_EQ(many.hashes[f], one.hashes[f])
                    << e->name << ", " << label << ", mode " << one.modes[f] << ": frame " << f << " of the run on "
                    << all[s].threads << " threads (chunks of " << all[s].chunkRows
                    << " rows, 0 guided) differs from one thread";
        }
    }
}

const std::vector<uint8_t>& sampleBytes() {
    static const std::vector<uint8_t> bytes = test::readFileBytes(test::sampleModelPath());
    return bytes;
}

TEST(ThreadedFrames, BuiltInObject) { expectSameFramesAtEveryCount(nullptr, "built-in", true); }

TEST(ThreadedFrames, SampleModel) {
    ASSERT_GT(sampleBytes().size(), 2u) << test::sampleModelPath();
    expectSameFramesAtEveryCount(&sampleBytes(), "sample.3ds");
}

// Spans that meet at the row ends (writer3ds::splitSquare): a masked group at
// the end of one that ran on into the next row would read and write back
// pixels that the next row's worker is drawing (a race the ThreadSanitizer
// build sees).
const std::vector<uint8_t>& splitSquare() {
    static const std::vector<uint8_t> bytes = writer3ds::modelBytes({writer3ds::splitSquare()});
    return bytes;
}

TEST(ThreadedFrames, SpansMeetingAtTheRowEnds) {
    expectSameFramesAtEveryCount(&splitSquare(), "split square", true);
}

TEST(ThreadedFrames, RealModel) {
    VEDRIK_SKIP_WITHOUT_MODEL("fels.3ds");
    expectSameFramesAtEveryCount(&test::modelFileBytes("fels.3ds"), "fels.3ds");
}

// The count can change between any two frames, and the next frame is still
// the frame of one thread.
TEST(ThreadedFrames, CountChangesBetweenFrames) {
    for (const EngineApi* e : supportedEngines()) {
        std::string error;
        std::vector<uint64_t> one, changing;
        for (int pass = 0; pass < 2; ++pass) {
            e->startEngine(sampleBytes().data(), uint32_t(sampleBytes().size()));
            e->zoomIn();
            int counts[] = {1, 4, 2, 9, 1, 3};
            for (int f = 0; f < 36; ++f) {
                ASSERT_TRUE(e->setWorkers(pass == 0 ? 1 : counts[f % 6], error)) << error;
                if (f % 6 == 5) e->nextMode();
                if (f == 20) e->toggleTrail();
                e->renderAndAdvance();
                (pass == 0 ? one : changing).push_back(surfacesHash(*e));
            }
        }
        e->setWorkers(1, error);
        EXPECT_EQ(changing, one) << e->name;
    }
}

}  // namespace
