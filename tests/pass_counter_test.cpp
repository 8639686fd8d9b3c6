// renderFrameObserved draws renderFrame's frame and shows the observer every
// face; the pass counter built on it counts each depth-test pass, overdraw
// included, on hand-made scenes of known count and on the built-in object.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "pass_counter.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;
using passes::PassCounter;

namespace {

struct Seen {
    bool after;  // false: before
    ProjectedFace face;
};

void record(void* context, const ProjectedFace& f, bool after) {
    static_cast<std::vector<Seen>*>(context)->push_back(Seen{after, f});
}

TEST(RenderFrameObserved, DrawsTheSameFrameAndShowsEveryFaceInOrder) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    ASSERT_TRUE(test::startEnginesOn(engines, ""));
    for (const EngineApi* e : engines) {
        for (RenderMode mode : {0, 1, 2, 6, 9, 10, 12}) {
            SCOPED_TRACE(std::string(e->name) + ", mode " + std::to_string(mode));
            e->writable.view->renderMode = mode;
            e->writable.view->frameCounter = 37;
            e->renderFrame();
            const test::Frame plain = test::captureFrame(*e);
            // Leave other content behind, so the observed frame must clear it.
            e->writable.view->frameCounter = 200;
            e->renderFrame();

            std::vector<Seen> seen;
            const FaceObserver observer{[](void* c, const ProjectedFace& f) { record(c, f, false); },
                                        [](void* c, const ProjectedFace& f) { record(c, f, true); }, &seen};
            e->writable.view->frameCounter = 37;
            e->renderFrameObserved(observer);
            const test::Frame observed = test::captureFrame(*e);
            EXPECT_EQ(test::differingPixels(plain, observed), 0);

            const MeshStore& m = *e->mesh;
            ASSERT_EQ(seen.size(), size_t(m.faceCount) * 2);
            for (int j = 0; j < m.faceCount; ++j) {
                for (int k = 0; k < 2; ++k) {
                    const Seen& s = seen[size_t(j) * 2 + k];
                    ASSERT_EQ(s.after, k == 1) << "face " << j;
                    ASSERT_EQ(s.face.face, j);
                    ASSERT_EQ(s.face.a.vertex, m.faces[j].a) << "face " << j;
                    ASSERT_EQ(s.face.b.vertex, m.faces[j].b) << "face " << j;
                    ASSERT_EQ(s.face.c.vertex, m.faces[j].c) << "face " << j;
                }
            }
        }
    }
}

// A scene of faces given by their rotated corners, drawn at scale 1 with no
// rotation: a corner (x, y, z) projects to column x + 600, row y + 337 and
// depth z + 1000.
using Corner = Float3;
using Triangle = std::vector<Corner>;

// The engine, started once for its light maps and textures, ready for scenes.
const EngineApi& sceneEngine() {
    const EngineApi& e = bestEngine();
    e.startEngineBuiltIn();
    e.writable.view->builtInModel = 0;  // no tilt: frame 0 is the identity
    e.writable.view->projectionScale = 1.0f;
    e.writable.view->frameCounter = 0;
    return e;
}

void loadScene(const EngineApi& e, const std::vector<Triangle>& faces) {
    MeshStore& m = *e.writable.mesh;
    m.vertexCount = uint16_t(faces.size() * 3);
    m.faceCount = uint16_t(faces.size());
    for (size_t j = 0; j < faces.size(); ++j) {
        for (size_t k = 0; k < 3; ++k) {
            const size_t v = j * 3 + k;
            m.vertices[v] = faces[j][k];
            m.vertexNormals[v] = Float3{0.3f, 0.2f, -0.93f};
            m.texCoords[v] = TexCoord{int16_t(100 * k), int16_t(50 * k)};
        }
        m.faces[j] = Face{uint16_t(j * 3), uint16_t(j * 3 + 1), uint16_t(j * 3 + 2)};
        m.faceNormals[j] = Float3{0.3f, 0.2f, -0.93f};
    }
}

Triangle moved(Triangle t, float dx, float dy, float z) {
    for (Corner& c : t) c = Corner{c.x + dx, c.y + dy, z};
    return t;
}

// Passes and covered pixels of one frame of the scene in `mode`.
struct Counts {
    long long passes, covered;
};
Counts countScene(const EngineApi& e, const std::vector<Triangle>& faces, RenderMode mode) {
    static PassCounter counter;
    loadScene(e, faces);
    e.writable.view->renderMode = mode;
    const long long n = counter.renderCounting(e);
    return Counts{n, passes::coveredPixels(e)};
}

TEST(PassCounter, CountsOverdrawOnlyWhereTheNearerFaceComesLast) {
    const EngineApi& e = sceneEngine();
    const Triangle shape{{-300, -150, 0}, {100, -140, 0}, {-90, 150, 0}};
    // One corner far off to the right, beyond where the counter trusts the box.
    const Triangle farReaching{{-200, -100, 0}, {20000, 10, 0}, {-150, 120, 0}};
    struct Case {
        const char* name;
        Triangle far, near;
    } cases[] = {
        {"inside the frame", moved(shape, 0, 0, 200), moved(shape, 150, 50, -200)},
        {"clipped at the top left", moved(shape, -400, -250, 200), moved(shape, -300, -200, -200)},
        {"a corner far off", moved(farReaching, 0, 0, 200), moved(farReaching, 100, 40, -200)},
    };
    for (const Case& c : cases) {
        for (RenderMode mode : {1, 2, 5, 10}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            const Counts far = countScene(e, {c.far}, mode);
            const Counts near = countScene(e, {c.near}, mode);
            // A lone face passes once per pixel it covers.
            EXPECT_EQ(far.passes, far.covered);
            EXPECT_EQ(near.passes, near.covered);
            const Counts farFirst = countScene(e, {c.far, c.near}, mode);
            const Counts nearFirst = countScene(e, {c.near, c.far}, mode);
            // The faces overlap: together they cover less than apart.
            ASSERT_LT(farFirst.covered, far.covered + near.covered);
            EXPECT_EQ(nearFirst.covered, farFirst.covered);
            // Far first: the nearer face passes again over the overlap.
            EXPECT_EQ(farFirst.passes, far.covered + near.covered);
            // Near first: the farther face fails over the overlap.
            EXPECT_EQ(nearFirst.passes, nearFirst.covered);
        }
    }
}

TEST(PassCounter, CountsEachLineOfTheLineModes) {
    // The line modes draw each face from corner a to b, b itself left out: 250 pixels here.
    const EngineApi& e = sceneEngine();
    const Triangle farLine{{-100, 20, 200}, {150, -30, 200}, {0, 100, 200}};
    const Triangle nearLine{{-100, 20, -200}, {150, -30, -200}, {0, 100, -200}};
    for (RenderMode mode : {9, 11, 12}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        EXPECT_EQ(countScene(e, {farLine, nearLine}, mode).passes, 500);
        const Counts nearFirst = countScene(e, {nearLine, farLine}, mode);
        EXPECT_EQ(nearFirst.passes, 250);
        EXPECT_EQ(nearFirst.covered, 250);
    }
}

// Every mode keeps its pixels inside the corners' box: counting the box alone
// gives what counting the whole frame around every face gives.
TEST(PassCounter, BoxCountMatchesWholeFrameCountOnTheBuiltInObject) {
    const EngineApi& e = bestEngine();
    PassCounter box, whole;
    whole.compareWholeFrames(true);
    for (int zoom : {0, 3}) {
        ASSERT_TRUE(test::startEngineOn(e, ""));
        test::pressZoomKeys(e, zoom);
        for (RenderMode mode = 1; mode < RenderModeCount; ++mode) {
            SCOPED_TRACE(test::zoomLabel(zoom) + ", mode " + std::to_string(mode));
            e.writable.view->renderMode = mode;
            e.writable.view->frameCounter = 90;
            const long long n = whole.renderCounting(e);
            const long long covered = passes::coveredPixels(e);
            EXPECT_EQ(box.renderCounting(e), n);
            EXPECT_GT(covered, 0);
            EXPECT_GE(n, covered);
        }
    }
}

}  // namespace
