// One engine taking over another flavour's state for a flavour switch: the
// surfaces change hands, the maps are copied only when their versions
// differ. The frames that follow are the taker's own frames for that
// history, and the engine left behind stays an engine that draws correct
// frames once it takes a state again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"
#include "support/key_history.h"
#include "support/switch_steps.h"

using namespace vedrik;
using test::History;
using test::Key;

namespace {


std::vector<uint8_t> mapBytes(const EngineApi& e) {
    std::vector<uint8_t> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(e.shadingMap, MapTexels * 4);
    add(e.environmentMap, MapTexels * 4);
    add(e.stripeTexture, MapTexels * 4);
    add(e.heightMap, MapTexels);
    return bytes;
}

// Every engine holds one pair of surfaces of one block (the frame buffer right
// after its depth buffer), no two the same, and its table names that pair.
testing::AssertionResult surfacesApart(const std::vector<const EngineApi*>& engines) {
    std::set<const uint32_t*> frames;
    for (const EngineApi* e : engines) {
        if (e->frameBuffer != e->depthBuffer + FramePixels)
            return testing::AssertionFailure() << e->name << ": frame buffer not after its depth buffer";
        if (e->writable.frameBuffer != e->frameBuffer || e->writable.depthBuffer != e->depthBuffer)
            return testing::AssertionFailure() << e->name << ": writable pointers name other surfaces";
        if (!frames.insert(e->frameBuffer).second)
            return testing::AssertionFailure() << e->name << ": surfaces shared with another engine";
    }
    return testing::AssertionSuccess();
}

class TakenOverFrames : public testing::TestWithParam<History> {};

// Every ordered pair of flavours, every mode, trail on and off, the taker
// disturbed first (its own record covers less than the frame it takes).
TEST_P(TakenOverFrames, AreTheTakersOwnFrames) {
    const History& h = GetParam();
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const int count = int(engines.size());

    test::OwnFrames own;
    ASSERT_TRUE(own.record(engines, h));

    int compared = 0;
    for (int x = 0; x < count; ++x) {
        const EngineApi& from = *engines[x];
        for (int y = 0; y < count; ++y) {
            if (y == x) continue;
            const EngineApi& to = *engines[y];
            ASSERT_TRUE(test::playHistory(from, h));
            for (int mode = 0; mode < RenderModeCount; ++mode)
                for (int trail = 0; trail < 2; ++trail) {
                    const test::OwnFrames::Run& ex = own.at(y, mode, trail);
                    // The donor's surfaces went to the last taker: its frames
                    // before the switch are drawn again.
                    test::warmUp(from, RenderMode(mode), trail);
                    // With the trail on, the next frame fades the previous
                    // one: comparable only where the two flavours drew the
                    // same picture before it.
                    if (trail && test::frameBufferHash(from) != ex.warmFrame) continue;
                    test::disturb(to, from, RenderMode(mode), trail);
                    to.takeOver(from);
                    ASSERT_TRUE(surfacesApart(engines));
                    for (int k = 0; k < test::FramesCompared; ++k) {
                        to.renderAndAdvance();
                        EXPECT_EQ(test::surfacesHash(to), ex.frames[k])
                            << from.name << " into " << to.name << ", " << h.name << ", mode " << mode
                            << (trail ? ", trail" : "") << ", frame " << k + 1 << " after the switch";
                    }
                    ++compared;
                }
        }
    }
    EXPECT_GE(compared, count * (count - 1) * RenderModeCount);
}

const History TakeOverHistories[] = {
    {"SampleStartUp", "sample", {}},
    {"SampleTabZoomedOut", "sample", {Key::SeededTab, Key::F4, Key::F4}},
    {"SampleBuiltInZoomedIn", "sample", {Key::F2, Key::F3}},
    {"BuiltInStartTab", "", {Key::SeededTab}},
};
INSTANTIATE_TEST_SUITE_P(Histories, TakenOverFrames, testing::ValuesIn(TakeOverHistories),
                         [](const testing::TestParamInfo<History>& info) { return info.param.name; });

// What the walk below does between frames.
enum class Act {
    Switch,      // F6: the next engine takes the current one's state
    Tab,         // new lights in the current engine (seeded)
    F2,          // the other object
    ZoomIn,      // F3
    NextMode,    // Space
    Trail,       // F1
    Reference,   // the difference view: another engine adopts and draws the same frame
    DonorDraws,  // the engine left behind draws a frame of its own, trail off
};

// F6 round and round with keys between, as a user presses them, done once with
// adoptState (which copies everything and leaves the donor intact) and once
// with takeOver: every frame of every engine must be the same. Caught here
// are surfaces shared or not handed back (the difference view's engine or
// the donor drawing over the shown frame), a donor that keeps the record of
// the surfaces it gave away, and maps left stale by a version not renewed.
TEST(TakeOver, SwitchingBackAndForthDrawsTheFramesOfFullCopies) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const Act walk[] = {Act::Switch, Act::DonorDraws, Act::Switch,     Act::Tab,        Act::Switch,
                        Act::Reference, Act::Switch, Act::F2,          Act::Switch,     Act::Trail,
                        Act::Switch,   Act::Reference, Act::Trail,     Act::Switch,     Act::DonorDraws,
                        Act::Tab,      Act::Switch,  Act::Switch,      Act::ZoomIn,     Act::Switch,
                        Act::F2,       Act::Switch,  Act::DonorDraws,  Act::NextMode,   Act::Switch,
                        Act::Tab,      Act::Switch,  Act::Tab,         Act::Switch,     Act::Reference};
    const History h{"sample", "sample", {Key::F3}};

    auto run = [&](bool takeOver, RenderMode mode) {
        std::vector<size_t> hashes;
        for (const EngineApi* e : engines) EXPECT_TRUE(test::playHistory(*e, h));
        size_t current = 0;
        const EngineApi* donor = nullptr;
        uint16_t seed = 0x3300;
        engines[0]->writable.view->renderMode = mode;
        for (Act act : walk) {
            const EngineApi& e = *engines[current];
            switch (act) {
                case Act::Switch: {
                    current = (current + 1) % engines.size();
                    const EngineApi& next = *engines[current];
                    takeOver ? next.takeOver(e) : next.adoptState(e);
                    donor = &e;
                    EXPECT_TRUE(surfacesApart(engines));
                    break;
                }
                case Act::Tab: e.newRandomLightsSeeded(seed++); break;
                case Act::F2: e.toggleBuiltInModel(); break;
                case Act::ZoomIn: e.zoomIn(); break;
                case Act::NextMode: e.nextMode(); break;
                case Act::Trail: e.toggleTrail(); break;
                case Act::Reference: {
                    const EngineApi& other = *engines[(current + 2) % engines.size()];
                    other.adoptState(e);
                    other.renderFrame();
                    hashes.push_back(test::surfacesHash(other));
                    break;
                }
                case Act::DonorDraws:
                    if (donor && donor->view->trailEffect == 0) {
                        donor->renderFrame();
                        hashes.push_back(test::surfacesHash(*donor));
                    }
                    break;
            }
            const EngineApi& shown = *engines[current];
            for (int k = 0; k < 2; ++k) {
                shown.renderAndAdvance();
                hashes.push_back(test::surfacesHash(shown));
            }
        }
        return hashes;
    };
    for (int mode = 0; mode < RenderModeCount; ++mode) {
        const std::vector<size_t> copied = run(false, RenderMode(mode));
        const std::vector<size_t> taken = run(true, RenderMode(mode));
        ASSERT_EQ(taken.size(), copied.size()) << "mode " << mode;
        for (size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(taken[i], copied[i]) << "mode " << mode << ", frame " << i;
    }
}

// A version that has gone stale must not let stale maps through: Tab in the
// taker after a switch, then a switch back to the engine whose maps the taker
// copied. Its maps, and so its frames, are the ones of the new lights.
TEST(TakeOver, TabAfterASwitchIsCopiedBack) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const EngineApi& a = *engines.front();
    const EngineApi& b = *engines.back();
    const History h{"sample", "sample", {}};
    constexpr uint16_t Seed = 0x7777;
    auto framesInEveryMode = [](const EngineApi& e) {
        std::vector<size_t> hashes;
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            e.writable.view->renderMode = RenderMode(mode);
            e.writable.view->trailEffect = 0;
            e.renderFrame();
            hashes.push_back(test::surfacesHash(e));
        }
        return hashes;
    };
    // a's own frames after the same history and Tab.
    ASSERT_TRUE(test::playHistory(a, h));
    a.newRandomLightsSeeded(Seed);
    const std::vector<uint8_t> ownMaps = mapBytes(a);
    const std::vector<size_t> own = framesInEveryMode(a);

    ASSERT_TRUE(test::playHistory(a, h));
    ASSERT_TRUE(test::playHistory(b, h));
    b.takeOver(a);
    EXPECT_EQ(*b.mapVersion, *a.mapVersion);
    b.newRandomLightsSeeded(Seed);
    EXPECT_NE(*b.mapVersion, *a.mapVersion);
    a.takeOver(b);
    EXPECT_TRUE(mapBytes(a) == ownMaps);
    EXPECT_EQ(framesInEveryMode(a), own);
}

// A takeOver of an engine that is itself is nothing, as for adoptState.
TEST(TakeOver, OfItselfChangesNothing) {
    const EngineApi& e = *test::supportedEngines().front();
    ASSERT_TRUE(test::playHistory(e, History{"sample", "sample", {Key::F3}}));
    e.renderFrame();
    const uint32_t* frame = e.frameBuffer;
    const size_t before = test::surfacesHash(e);
    const ClearRecord record = *e.clearRecord;
    e.takeOver(e);
    EXPECT_EQ(e.frameBuffer, frame);
    EXPECT_EQ(test::surfacesHash(e), before);
    EXPECT_EQ(e.clearRecord->drawnRegion.top, record.drawnRegion.top);
    EXPECT_EQ(e.clearRecord->drawnRegion.bottom, record.drawnRegion.bottom);
    EXPECT_EQ(e.clearRecord->drawnRegion.left, record.drawnRegion.left);
    EXPECT_EQ(e.clearRecord->drawnRegion.right, record.drawnRegion.right);
}

}  // namespace
