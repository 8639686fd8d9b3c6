// Each frame clears only what the frames since the last clear may have drawn.
// Whatever keys come between frames, every frame must come out bit for bit
// as the same frame drawn after a whole clear (forgetDrawnRegion): here each
// frame is drawn both ways from the same surfaces and the two are compared,
// in both surfaces. Faces are placed so that the box of the vertices starts
// or ends on a 16-column boundary, where a pixel drawn one column beyond the
// box is left in a line the next clear skips; random key scripts (Space,
// seeded Tab, F1 to F4, runs of frames) go over every mode on the built-in
// object, a written model of slivers, and the real models.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/mesh_types.h"
#include "engine/engine.h"
#include "pipeline/drawn_region.h"
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "support/paths.h"
#include "writer3ds.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// Draws frames twice from the same surfaces, with the drawn-region clear and
// after forgetDrawnRegion, and compares the two. The run goes on from the
// whole-clear frame, so each frame is checked against the history the
// whole-clear run would have had.
class FramePairs {
public:
    FramePairs() : before_(size_t(FramePixels)), drawn_(2 * size_t(FramePixels)) {}

    // One frame, then frameCounter advances; false (with a failure naming
    // `what`) when the two frames differ.
    bool frame(const std::string& what) {
        // After a whole clear only the trail pass reads what the surfaces
        // held, and only the frame buffer.
        const bool trail = engine.view.trailEffect != 0;
        if (trail) std::memcpy(before_.data(), &engine.surfaces.frame[0], FramePixels * sizeof(uint32_t));
        renderFrame();
        save(drawn_);
        if (trail) std::memcpy(&engine.surfaces.frame[0], before_.data(), FramePixels * sizeof(uint32_t));
        forgetDrawnRegion();
        renderAndAdvance();
        ++frames_;
        return same(what);
    }
    int frames() const { return frames_; }

private:
    static void save(std::vector<uint32_t>& to) {
        std::memcpy(to.data(), &engine.surfaces.frame[0], FramePixels * sizeof(uint32_t));
        std::memcpy(to.data() + FramePixels, &engine.surfaces.depth[0], FramePixels * sizeof(uint32_t));
    }
    bool same(const std::string& what) const {
        if (std::memcmp(drawn_.data(), &engine.surfaces.frame[0], FramePixels * sizeof(uint32_t)) == 0 &&
            std::memcmp(drawn_.data() + FramePixels, &engine.surfaces.depth[0], FramePixels * sizeof(uint32_t)) == 0)
            return true;
        int pixels = 0, depths = 0, first = -1;
        for (int i = 0; i < FramePixels; ++i) {
            const bool p = drawn_[size_t(i)] != engine.surfaces.frame[i];
            const bool d = drawn_[size_t(FramePixels + i)] != engine.surfaces.depth[i];
            pixels += p, depths += d;
            if ((p || d) && first < 0) first = i;
        }
        ADD_FAILURE() << what << ": the frame after the drawn-region clear differs from the whole-clear one in "
                      << pixels << " pixels and " << depths << " depths, first at column " << first % FrameWidth
                      << ", row " << first / FrameWidth << " (0x" << std::hex << drawn_[size_t(first)]
                      << " instead of 0x" << engine.surfaces.frame[first] << ")";
        return false;
    }

    std::vector<uint32_t> before_, drawn_;
    int frames_ = 0;
};

std::string modeLabel() {
    return "mode " + std::to_string(engine.view.renderMode) + (engine.view.trailEffect ? " trail" : "") + " scale " +
           std::to_string(engine.view.projectionScale) + " frame " + std::to_string(engine.view.frameCounter);
}

// A vertex that frame 0 of a file model (no rotation) projects to column x,
// row y at the start-up scale.
Float3 projectsTo(int x, int y, float z = 0.0f) {
    return Float3{float((x - 600) / 337.0), float((y - 337) / 337.0), z};
}

// Replaces the mesh by the faces of `corners` (three vertices each), every
// face in all six corner orders; the normals and texture coordinates vary
// from vertex to vertex and stay within the maps.
void meshOf(const std::vector<std::array<int, 6>>& corners) {
    engine.mesh.vertexCount = 0;
    engine.mesh.faceCount = 0;
    for (const auto& c : corners) {
        const uint16_t v = engine.mesh.vertexCount;
        for (int k = 0; k < 3; ++k) {
            const int i = v + k;
            engine.mesh.vertices[i] = projectsTo(c[size_t(2 * k)], c[size_t(2 * k + 1)], 0.01f * float(k));
            const float s = 0.3f * float(k) - 0.3f;
            engine.mesh.vertexNormals[i] = Float3{s, -s * 0.5f, -0.9f};
            engine.mesh.texCoords[i] = TexCoord{int16_t(140 + 90 * k + (v % 7)), int16_t(200 + 50 * k)};
        }
        engine.mesh.vertexCount = uint16_t(v + 3);
        const uint16_t order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (const auto& o : order) {
            engine.mesh.faceNormals[engine.mesh.faceCount] = Float3{0, 0, -1};
            engine.mesh.faces[engine.mesh.faceCount++] = Face{uint16_t(v + o[0]), uint16_t(v + o[1]), uint16_t(v + o[2])};
        }
    }
}

// A written model, narrow and tall: thin slivers, nearly vertical, of
// several heights (mode 8 drifts along such edges, the more the taller they
// are once zoomed in), and a few plain faces. At frame 0 (no rotation) and
// the start-up scale its leftmost vertex is the lower corner of a sliver
// leaning 41 columns over 674 rows at column 512, a 16-column boundary, which
// mode 8 draws two columns left of; its mirror image bounds the right.
const std::vector<uint8_t>& writtenModel() {
    static const std::vector<uint8_t> bytes = [] {
        writer3ds::MeshData m;
        m.name = "slivers";
        // The file holds (X, Y, Z) = (z, x, y) of the mesh.
        auto add = [&m](int column, int row, float z) {
            const Float3 p = projectsTo(column, row, z);
            m.vertices.push_back({p.z, p.x, p.y});
            return uint16_t(m.vertices.size() - 1);
        };
        auto face = [&m](uint16_t a, uint16_t b, uint16_t c) {
            m.faces.push_back({a, b, c});
            m.faces.push_back({c, b, a});
        };
        face(add(553, 0, 0.1f), add(512, 674, -0.1f), add(590, 337, 0.0f));
        face(add(647, 0, 0.1f), add(688, 674, -0.1f), add(610, 337, 0.0f));
        std::mt19937 gen(99);
        // Inside the box of the two slivers above.
        std::uniform_int_distribution<int> column(540, 660), row(40, 634), lean(-12, 12);
        std::uniform_real_distribution<float> depth(-0.2f, 0.2f);
        for (int k = 0; k < 80; ++k) {
            const int x = column(gen), y = row(gen), h = 40 + 150 * (k % 5);
            const int top = std::max(0, y - h), bottom = std::min(674, y + h);
            if (k % 4 == 3)
                face(add(x, y, depth(gen)), add(x + lean(gen) * 3, y + lean(gen) * 3, depth(gen)),
                     add(x + lean(gen) * 3, y + lean(gen) * 3, depth(gen)));
            else
                face(add(x, top, depth(gen)), add(x + lean(gen), bottom, depth(gen)),
                     add(x + 1 + lean(gen) / 3, (top + bottom) / 2, depth(gen)));
        }
        return writer3ds::modelBytes({m});
    }();
    return bytes;
}

// The bytes of a real model, read once and kept: F2 reads them again.
const std::vector<uint8_t>& realModel(const std::string& name) {
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> loaded;
    for (const auto& l : loaded)
        if (l.first == name) return l.second;
    loaded.emplace_back(name, fixture::readWholeFile(test::modelPath(name)));
    return loaded.back().second;
}

using FLAVOURED(DrawnRegionFrames) = ::testing::Test;

// Faces whose box begins or ends on a 16-column boundary, each drawn in every
// mode and then followed by a frame of dots at the same place: whatever the
// face drew beyond the box would stay. Mode 8's edges stray there: a long
// edge leaning 41 columns over 674 rows strays two columns left of its lower
// corner, one leaning 4 columns right strays one column right of it; a face
// 5000 rows tall (its top far above the frame, zoomed in) drifts ten columns.
TEST(FLAVOURED(DrawnRegionFrames), FacesOnBlockBoundariesInEveryMode) {
    startEngineBuiltIn();
    engine.view.builtInModel = 0;  // frame 0 of a file model: no rotation
    struct Case {
        const char* what;
        std::vector<std::array<int, 6>> faces;
    };
    const Case cases[] = {
        {"left corner on column 352", {{393, 0, 352, 674, 430, 337}}},
        {"left corner on column 16", {{57, 0, 16, 674, 94, 337}}},
        {"right corner on column 351", {{347, 0, 351, 674, 300, 337}}},
        {"right corner on column 1183", {{1179, 0, 1183, 674, 1140, 337}}},
        {"left corner on column 352, 5000 rows", {{460, -4325, 352, 675, 500, -1825}}},
        {"right corner on column 607, 5000 rows", {{597, -4325, 607, 675, 560, -1825}}},
        {"boxes of two faces on boundaries", {{393, 0, 352, 674, 430, 337}, {1179, 0, 1183, 674, 1140, 337}}},
        {"flat top, vertical left side on 160", {{160, 100, 300, 100, 160, 500}}},
        {"single column 175", {{175, 10, 175, 600, 175, 300}}},
        // The tallest faces the box is trusted with (a step of one 256th a
        // row, 34 columns over 17058 rows, drifts 33 columns), and one row
        // more.
        {"left corner on 512, top at row -16383", {{546, -16383, 512, 675, 590, -7854}}},
        {"right corner on 767, top at row -16383", {{733, -16383, 767, 675, 700, -7854}}},
        {"top at row -16384: the whole frame", {{546, -16384, 512, 675, 590, -7854}}},
        {"columns -16383 and 16383", {{-16383, 100, 16383, 500, 600, 674}}},
    };
    FramePairs pairs;
    for (const Case& c : cases)
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            meshOf(c.faces);
            engine.view.renderMode = RenderMode(mode);
            engine.view.frameCounter = 0;
            engine.view.projectionScale = 337.0f;
            const std::string what = std::string(c.what) + ", mode " + std::to_string(mode);
            if (!pairs.frame(what)) break;
            engine.view.frameCounter = 0;
            engine.view.renderMode = 0;
            if (!pairs.frame(what + ", then dots")) break;
        }
}

// What the clear keeps of earlier frames: the depth clear value (mode 10's
// float or the integer), whether the trail pass has run over the frame
// buffer, and the drawn region, across changes of all of them at once.
TEST(FLAVOURED(DrawnRegionFrames), ClearValueAndTrailChanges) {
    struct Step {
        int mode;
        bool trail;
        int zoom;  // presses of F3 (> 0) or F4 (< 0) before the frame
    };
    const Step steps[] = {{10, false, 0}, {11, false, 0}, {10, false, 0}, {0, false, 0},  {10, false, 0},
                          {10, true, 0},  {1, false, 0},  {1, true, 0},   {1, true, 3},   {1, false, -3},
                          {0, false, 0},  {8, true, 0},   {10, false, 2}, {10, true, -2}, {12, false, 0},
                          {0, true, 0},   {0, false, 0},  {3, false, 0},  {3, false, 12}, {3, false, -12}};
    startEngineBuiltIn();
    FramePairs pairs;
    int k = 0;
    for (const Step& st : steps) {
        engine.view.renderMode = RenderMode(st.mode);
        engine.view.trailEffect = st.trail ? 0xFF : 0;
        for (int z = 0; z < st.zoom; ++z) zoomIn();
        for (int z = 0; z < -st.zoom; ++z) zoomOut();
        if (!pairs.frame("step " + std::to_string(k++) + ": " + modeLabel())) return;
    }
}

// One random key script over every mode: for each mode in turn, Space up to
// it, then a run of random keys and frames. The zoom wanders from far out to
// so far in that vertices leave the range where the box holds.
void runScript(uint32_t seed, int firstMode, int framesPerMode, FramePairs& pairs, const std::string& model) {
    std::mt19937 gen(seed);
    int zoom = 0;
    for (int m = 0; m < RenderModeCount; ++m) {
        const int mode = (firstMode + m) % RenderModeCount;
        while (engine.view.renderMode != mode) nextMode();
        // A frame in the mode as reached, then the random keys.
        if (!pairs.frame(model + ", seed " + std::to_string(seed) + ": " + modeLabel())) return;
        for (int f = 1; f < framesPerMode;) {
            const int key = int(gen() % 16);
            if (key == 0) {
                nextMode();
            } else if (key == 1) {
                newRandomLightsSeeded(uint16_t(gen()));
            } else if (key == 2) {
                toggleTrail();
            } else if (key == 3) {
                toggleBuiltInModel();
            } else if (key <= 6) {
                const int presses = 1 + int(gen() % 4);
                for (int p = 0; p < presses && zoom < 22; ++p, ++zoom) zoomIn();
            } else if (key <= 8) {
                const int presses = 1 + int(gen() % 4);
                for (int p = 0; p < presses && zoom > -8; ++p, --zoom) zoomOut();
            } else {
                const int run = 1 + int(gen() % 3);
                for (int r = 0; r < run && f < framesPerMode; ++r, ++f)
                    if (!pairs.frame(model + ", seed " + std::to_string(seed) + ": " + modeLabel())) return;
            }
        }
    }
}

// Runs the scripts of `seeds` on a model: "" the built-in object, "*" the
// written model, otherwise a file of the shared model folder, skipped with
// the reason when it is missing.
void runScripts(const std::string& name, std::initializer_list<uint32_t> seeds, int firstMode, int framesPerMode) {
    const std::string label = name.empty() ? "built-in" : name == "*" ? "written" : name;
    const std::vector<uint8_t>* bytes = nullptr;
    if (!name.empty()) {
        bytes = name == "*" ? &writtenModel() : &realModel(name);
        if (bytes->size() <= 2) GTEST_SKIP() << test::missingModelReason(name);
    }
    for (const uint32_t seed : seeds) {
        if (bytes)
            ASSERT_TRUE(startEngine(bytes->data(), uint32_t(bytes->size())).ok()) << label;
        else
            startEngineBuiltIn();
        FramePairs pairs;
        runScript(seed, firstMode, framesPerMode, pairs, label);
        if (::testing::Test::HasFailure()) return;
        EXPECT_EQ(pairs.frames(), RenderModeCount * framesPerMode);
    }
}

// Frames of the real models where mode 8 once left pixels beyond the box,
// which then stayed for frames: test1 zoomed out twice, where frame 94 draws
// seven pixels in column 351, left of the box's first block, and fels at the
// start-up zoom, two pixels in column 303 from frame 110.
TEST(FLAVOURED(DrawnRegionFrames), RealModelFramesWhereModeEightStrayed) {
    struct Case {
        const char* model;
        int zoomOut;
        uint32_t first, last;
    };
    for (const Case& c : {Case{"test1.3ds", 2, 92, 97}, Case{"fels.3ds", 0, 108, 113}}) {
        const std::vector<uint8_t>& bytes = realModel(c.model);
        if (bytes.size() <= 2) GTEST_SKIP() << test::missingModelReason(c.model);
        ASSERT_TRUE(startEngine(bytes.data(), uint32_t(bytes.size())).ok()) << c.model;
        for (int k = 0; k < c.zoomOut; ++k) zoomOut();
        engine.view.renderMode = 8;
        engine.view.frameCounter = c.first;
        FramePairs pairs;
        while (engine.view.frameCounter <= c.last)
            if (!pairs.frame(std::string(c.model) + ": " + modeLabel())) break;
    }
}

TEST(FLAVOURED(DrawnRegionFrames), KeyScriptsOnTheBuiltInObject) { runScripts("", {1, 2}, 0, 6); }
// From mode 8 at frame 0, where the written model's leftmost corner lies on
// a 16-column boundary.
TEST(FLAVOURED(DrawnRegionFrames), KeyScriptsOnAWrittenModel) { runScripts("*", {3, 4}, 8, 8); }
TEST(FLAVOURED(DrawnRegionFrames), KeyScriptsOnTest1) { runScripts("test1.3ds", {5}, 0, 5); }
TEST(FLAVOURED(DrawnRegionFrames), KeyScriptsOnFels) { runScripts("fels.3ds", {6}, 0, 5); }

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
