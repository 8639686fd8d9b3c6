// The frame pipeline: clearing and the trail pass, the rotation and its
// precision per flavour, the projection's rounding, mode 0 dots and the face
// loop around them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "lighting/light_maps.h"
#include "lighting/maps_changed.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
#include "pipeline/face_shades.h"
#include "pipeline/render_frame.h"
#include "pipeline/transform.h"
#include "pipeline/vertex_shades.h"
#include "raster/flat_triangle.h"
#include "support/surface_fixture.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
float floatOf(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

class PipelineTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        engine.view = ViewState{};
    }
    void TearDown() override {
        engine.mesh.vertexCount = 0;
        engine.mesh.faceCount = 0;
    }
    // Some pattern in every byte, different from pixel to pixel.
    static void fillPattern() {
        for (int i = 0; i < FramePixels; ++i) engine.surfaces.frame[i] = uint32_t(i) * 2654435761u;
        forgetDrawnRegion();
    }
};

using FLAVOURED(FrameClear) = PipelineTest;

TEST_F(FLAVOURED(FrameClear), SinglePixelSpreadsAsInOnePass) {
    pixel(600, 300) = 0xFFFFFFFFu;
    fadeTrail(wholeFrameTarget());
    struct Expect { int x, y; uint32_t value; };
    const Expect cases[] = {
        {600, 300, 0x1F1F1F1F}, {600, 299, 0x3F3F3F3F}, {596, 300, 0x3F3F3F3F},
        {604, 300, 0x0B0B0B0B}, {600, 301, 0x0B0B0B0B}, {604, 299, 0x0F0F0F0F},
        {596, 301, 0x0F0F0F0F}, {604, 301, 0x05050505}, {599, 300, 0}, {601, 300, 0},
    };
    for (const Expect& e : cases) EXPECT_EQ(pixel(e.x, e.y), e.value) << e.x << "," << e.y;
}

TEST_F(FLAVOURED(FrameClear), BlackStaysBlackAndEdgeRowsFollowTheirRules) {
    fadeTrail(wholeFrameTarget());
    EXPECT_EQ(drawnPixels(), 0);

    fillPattern();
    std::vector<uint32_t> before(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
    fadeTrail(wholeFrameTarget());
    for (int x = 0; x < FrameWidth; ++x) {
        ASSERT_EQ(pixel(x, 0), 0u) << x;
        ASSERT_EQ(pixel(x, 672), 0u) << x;
        ASSERT_EQ(pixel(x, 673), before[673 * FrameWidth + x]) << x;
        ASSERT_EQ(pixel(x, 674), before[674 * FrameWidth + x]) << x;
    }
}

// Row ends: the leftmost group's left neighbour is the end of the row above
// (already faded), the rightmost group's right neighbour the start of the row
// below (not yet faded).
TEST_F(FLAVOURED(FrameClear), HorizontalNeighboursRunAcrossRowEnds) {
    pixel(0, 101) = 0x80808080u;     // right neighbour of (1196, 100), below of (0, 100)
    fadeTrail(wholeFrameTarget());
    // (1196, 100): avg(avg(0, 0), avg(0, 0x80)) - 1 = avg(0, 0x40) - 1 = 0x1F.
    EXPECT_EQ(pixel(1196, 100), 0x1F1F1F1Fu);
    // (0, 100): below 0x80 -> avg(0x40, avg(left (1196, 99) = 0, right 0)) - 1.
    EXPECT_EQ(pixel(0, 100), 0x1F1F1F1Fu);
}

TEST_F(FLAVOURED(FrameClear), ClearValuesFollowTheMode) {
    struct Case { int mode; uint32_t depthBits; };
    const Case cases[] = {{0, 0x13880000u}, {1, 0x13880000u}, {10, 0x45BB80CDu}, {11, 0x13880000u}};
    for (const Case& c : cases) {
        fillPattern();
        for (uint32_t& d : std::span(engine.surfaces.depth.begin(), FramePixels)) d = 0x12345678u;
        engine.view.renderMode = RenderMode(c.mode);
        clearFrame();
        EXPECT_EQ(drawnPixels(), 0) << c.mode;
        int wrong = 0;
        for (uint32_t d : std::span(engine.surfaces.depth.begin(), FramePixels)) wrong += d != c.depthBits;
        EXPECT_EQ(wrong, 0) << c.mode;
    }
    EXPECT_EQ(floatOf(0x45BB80CDu), 6000.10009765625f);
}

TEST_F(FLAVOURED(FrameClear), TrailOnFadesInsteadOfClearing) {
    fillPattern();
    std::vector<uint32_t> copy(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
    engine.view.trailEffect = 0xFF;
    clearFrame();
    std::vector<uint32_t> cleared(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
    std::memcpy(engine.surfaces.frame, copy.data(), FramePixels * sizeof(uint32_t));
    fadeTrail(wholeFrameTarget());
    EXPECT_EQ(std::memcmp(engine.surfaces.frame, cleared.data(), FramePixels * sizeof(uint32_t)), 0);
    EXPECT_GT(drawnPixels(), FramePixels / 2);
}

// Reference rotation of one element, written from the precision rules of the
// two groups of flavours.
Float3 referenceRotate(Float3 s, float cb, float sb, float ct, float st) {
#if VEDRIK_HAS_SSE3
    // Every product and every sum rounded to float.
    const float y1 = s.y * cb + s.z * sb;
    const float z1 = s.z * cb - s.y * sb;
    return Float3{s.x * ct - z1 * st, y1, s.x * st + z1 * ct};
#else
    // Each output from its float inputs in double, rounded once.
    const float y1 = float(double(s.y) * cb + double(s.z) * sb);
    const float z1 = float(double(s.z) * cb - double(s.y) * sb);
    return Float3{float(double(s.x) * ct - double(z1) * st), y1, float(double(s.x) * st + double(z1) * ct)};
#endif
}

void randomMesh(int count, uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    engine.mesh.vertexCount = uint16_t(count);
    for (int i = 0; i < count; ++i) {
        engine.mesh.vertices[i] = Float3{d(gen), d(gen), d(gen)};
        engine.mesh.vertexNormals[i] = Float3{d(gen), d(gen), d(gen)};
    }
}

using FLAVOURED(Transform) = PipelineTest;

TEST_F(FLAVOURED(Transform), FrameZeroCopiesTheMeshUnchanged) {
    randomMesh(500, 1);
    std::memset(engine.mesh.transformedVertices, 0xAB, sizeof engine.mesh.transformedVertices);
    std::memset(engine.mesh.transformedNormals, 0xAB, sizeof engine.mesh.transformedNormals);
    transformObject();
    EXPECT_EQ(std::memcmp(engine.mesh.transformedVertices, engine.mesh.vertices, 500 * sizeof(Float3)), 0);
    EXPECT_EQ(std::memcmp(engine.mesh.transformedNormals, engine.mesh.vertexNormals, 500 * sizeof(Float3)), 0);
}

// 407 elements: groups of eight and of four and a remainder of three.
TEST_F(FLAVOURED(Transform), RoundsAsThisFlavourPrescribes) {
    randomMesh(407, 2);
    const double step = double(floatOf(0x3CC90FDAu));
    for (uint8_t builtIn : {uint8_t(0), uint8_t(0xFF)}) {
        for (uint32_t frame : {1u, 37u, 64u, 128u, 200u, 255u}) {
            engine.view.frameCounter = frame;
            engine.view.builtInModel = builtIn;
            transformObject();
            const double theta = frame * step;
            const float ct = float(std::cos(theta)), st = float(std::sin(theta));
            const float cb = builtIn ? floatOf(0x3F7C1C5Cu) : float(std::cos(2 * theta));
            const float sb = builtIn ? floatOf(0x3E31D0D4u) : float(std::sin(2 * theta));
            int wrong = 0;
            for (int i = 0; i < 407; ++i) {
                const Float3 v = referenceRotate(engine.mesh.vertices[i], cb, sb, ct, st);
                const Float3 n = referenceRotate(engine.mesh.vertexNormals[i], cb, sb, ct, st);
                wrong += std::memcmp(&v, &engine.mesh.transformedVertices[i], sizeof v) != 0;
                wrong += std::memcmp(&n, &engine.mesh.transformedNormals[i], sizeof n) != 0;
            }
            EXPECT_EQ(wrong, 0) << "frame " << frame << " builtIn " << int(builtIn);
        }
    }
}

TEST(FLAVOURED(Projection), RoundsHalfToEvenInDoubleAndMapsOverflowToMinimum) {
    const float above05 = std::nextafter(0.5f, 1.0f);
    struct Case { Float3 t; float s; int x, y, depth; };
    const Case cases[] = {
        {{0, 0, 0}, 337.0f, 600, 337, 1000},
        {{0.5f, 0.5f, 0.5f}, 1.0f, 600, 338, 1000},        // 600.5, 337.5, 1000.5
        {{1.5f, 1.5f, 1.5f}, 1.0f, 602, 338, 1002},        // 601.5, 338.5, 1001.5
        {{-0.5f, -1.5f, -0.5f}, 1.0f, 600, 336, 1000},     // 599.5, 335.5, 999.5
        // In float, 600 + 0.50000006 would round to 600.5 and then to 600.
        {{above05, 0, 0}, 1.0f, 601, 337, 1000},
        {{1, 0, 0}, 32167.0f, 32767, 337, 1000},
        {{1, 0, 0}, 32168.0f, -32768, 337, 1000},
        {{32167.5f, 0, 0}, 1.0f, -32768, 337, 1000},       // 32767.5 rounds to 32768
        {{-1, 0, 0}, 33368.0f, -32768, 337, 1000},         // exactly -32768
        {{-1, -1, -1}, 1e9f, -32768, -32768, -32768},
        {{0, 1, 0}, 32430.0f, 600, 32767, 1000},
        {{0, 0, -1}, 33768.0f, 600, 337, -32768},
    };
    for (const Case& c : cases) {
        const ProjectedCorner p = projectCorner(c.t, c.s, 7);
        EXPECT_EQ(p.x, c.x) << c.t.x << " * " << c.s;
        EXPECT_EQ(p.y, c.y) << c.t.y << " * " << c.s;
        EXPECT_EQ(p.depth, c.depth) << c.t.z << " * " << c.s;
        EXPECT_EQ(p.packed, packXY(p.x, p.y));
        EXPECT_EQ(p.vertex, 7);
    }
    EXPECT_EQ(bitsOf(projectCorner({0, 0, 0}, 337.0f, 0).depthF), bitsOf(1000.0f));
    // depthF keeps the fraction, rounded once to float.
    EXPECT_EQ(projectCorner({0, 0, 0.25f}, 1.0f, 0).depthF, 1000.25f);
    EXPECT_EQ(bitsOf(projectCorner({0, 0, 1e-4f}, 3.0f, 0).depthF), bitsOf(float(double(1e-4f) * 3.0 + 1000.0)));
}

// The pass over all vertices, four at a time and the rest one by one, gives
// each vertex what projectCorner gives it, edge values included.
using FLAVOURED(ProjectionPass) = PipelineTest;

TEST_F(FLAVOURED(ProjectionPass), AllVerticesMatchOneByOne) {
    const float values[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f, std::nextafter(0.5f, 1.0f),
                            97.25f, -98.75f, 32167.5f, -33368.0f, 1e9f, -1e9f, INFINITY,
                            -INFINITY, NAN, 1e-30f};
    const int n = int(std::size(values));
    const int count = 3 * n + 2;  // not a multiple of four
    engine.mesh.vertexCount = uint16_t(count);
    for (int i = 0; i < count; ++i)
        engine.mesh.transformedVertices[i] = Float3{values[i % n], values[(i * 5 + 1) % n], values[(i * 7 + 2) % n]};
    for (float s : {1.0f, 337.0f, 0.001f}) {
        projectVertices(count, s);
        for (int i = 0; i < count; ++i) {
            const ProjectedCorner want = projectCorner(engine.mesh.transformedVertices[i], s, uint16_t(i));
            const ProjectedCorner& got = engine.passes.projectedVertices[i];
            ASSERT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                << "vertex " << i << " scale " << s << ": " << got.x << "," << got.y << " depth " << got.depth;
        }
    }
}

// The per-vertex passes of modes 2, 3, 6, 9 and 11, four normals at a time
// and the rest one by one, against envCoord of each normal: ties, both ends,
// values past the 16-bit range, infinities and NaN.
using FLAVOURED(VertexPasses) = PipelineTest;

TEST_F(FLAVOURED(VertexPasses), MatchEnvCoordOfEachNormal) {
    const float values[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, std::nextafter(1.0f, 2.0f),
                            0.3f, -0.7f, 100.0f, 200.0f, -300.0f, 1e10f, -1e10f, INFINITY, NAN};
    const int n = int(std::size(values));
    const int count = 2 * n + 3;  // not a multiple of four
    for (int i = 0; i < count; ++i)
        engine.mesh.transformedNormals[i] = Float3{values[i % n], values[(i * 3 + 1) % n], values[(i * 5 + 2) % n]};
    std::vector<uint32_t> savedMap(engine.maps.shading, engine.maps.shading + MapTexels);
    for (int t = 0; t < MapTexels; ++t) engine.maps.shading[t] = uint32_t(t) * 2654435761u;
    markMapsChanged();
    shadeVertices(count);
    coordVertices(count);
    for (int i = 0; i < count; ++i) {
        const EnvCoord e = envCoord(engine.mesh.transformedNormals[i]);
        EXPECT_EQ(engine.passes.vertexEnvCoords[i].ex, e.ex) << i;
        EXPECT_EQ(engine.passes.vertexEnvCoords[i].ey, e.ey) << i;
        const uint32_t index = (uint32_t(uint16_t(e.ey)) * MapSize + uint16_t(e.ex)) & MapIndexMask;
        EXPECT_EQ(engine.passes.vertexShades[i], engine.maps.shading[index]) << i;
    }
    std::copy(savedMap.begin(), savedMap.end(), engine.maps.shading);
    markMapsChanged();
}

// The face pass of modes 1 and 10, faces two at a time (AVX) and one by
// one, against flatFaceColour of each face: random unit-range normals,
// corners that sum to halves (ties), to both ends of the map and to zero.
using FLAVOURED(FacePass) = PipelineTest;

TEST_F(FLAVOURED(FacePass), MatchesFlatFaceColourOfEachFace) {
    const Float3 fixed[] = {{0.5f, 1.0f, 0}, {1.0f, 0.5f, 0}, {0, 0, 1}, {1, 1, 0}, {-1, -1, 0},
                            {-0.5f, 0.25f, 0}, {0.75f, -0.125f, 0}};
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    const int normals = 200;
    for (int i = 0; i < normals; ++i)
        engine.mesh.transformedNormals[i] = i < int(std::size(fixed)) ? fixed[i] : Float3{d(gen), d(gen), d(gen)};
    std::uniform_int_distribution<int> any(0, normals - 1), fixedOne(0, int(std::size(fixed)) - 1);
    const int count = 301;  // odd
    for (int j = 0; j < count; ++j)
        engine.mesh.faces[j] = j % 3 == 0 ? Face{uint16_t(fixedOne(gen)), uint16_t(fixedOne(gen)), uint16_t(fixedOne(gen))}
                                   : Face{uint16_t(any(gen)), uint16_t(any(gen)), uint16_t(any(gen))};
    std::vector<uint32_t> savedMap(engine.maps.shading, engine.maps.shading + MapTexels);
    for (int t = 0; t < MapTexels; ++t) engine.maps.shading[t] = uint32_t(t) * 2654435761u;
    markMapsChanged();
    shadeFaces(count);
    const Float3* n = engine.mesh.transformedNormals;
    for (int j = 0; j < count; ++j) {
        const Face f = engine.mesh.faces[j];
        EXPECT_EQ(engine.passes.faceShades[j], flatFaceColour(n[f.a], n[f.b], n[f.c])) << j;
    }
    std::copy(savedMap.begin(), savedMap.end(), engine.maps.shading);
    markMapsChanged();
}

ProjectedCorner corner(int x, int y) {
    ProjectedCorner c{};
    c.x = int16_t(x);
    c.y = int16_t(y);
    c.packed = packXY(c.x, c.y);
    return c;
}

using FLAVOURED(Dots) = PipelineTest;

TEST_F(FLAVOURED(Dots), CornersUpToTheFirstOneOutsideAreDrawn) {
    struct Case {
        const char* what;
        int ax, ay, bx, by, cx, cy;
        int drawn;  // how many of a, b, c in order get a dot
    };
    const Case cases[] = {
        {"all inside", 10, 10, 20, 20, 1199, 674, 3},
        {"a at column 0", 0, 10, 20, 20, 30, 30, 0},
        {"a at row 675", 10, 675, 20, 20, 30, 30, 0},
        {"a at row 0", 10, 0, 20, 20, 30, 30, 0},
        {"a negative", -5, 10, 20, 20, 30, 30, 0},
        {"b at column 1200", 10, 10, 1200, 20, 30, 30, 1},
        {"c alone outside", 10, 10, 20, 20, 30, -32768, 2},
    };
    for (const Case& c : cases) {
        clearSurfaces(DepthClearInt);
        drawDots(wholeFrameTarget(), ProjectedFace{corner(c.ax, c.ay), corner(c.bx, c.by), corner(c.cx, c.cy), 0});
        EXPECT_EQ(drawnPixels(), c.drawn) << c.what;
        const int xs[] = {c.ax, c.bx, c.cx}, ys[] = {c.ay, c.by, c.cy};
        for (int i = 0; i < c.drawn; ++i) EXPECT_EQ(pixel(xs[i], ys[i]), 0xFFFFFFFFu) << c.what << " corner " << i;
    }
    for (uint32_t d : std::span(engine.surfaces.depth.begin(), FramePixels)) ASSERT_EQ(d, DepthClearInt);
}

using FLAVOURED(FaceLoop) = PipelineTest;

TEST_F(FLAVOURED(FaceLoop), ProjectsEachFaceInOrderAndDotsIt) {
    engine.mesh.vertexCount = 3;
    engine.mesh.vertices[0] = Float3{0, 0, 0};          // (600, 337)
    engine.mesh.vertices[1] = Float3{0.5f, 0.25f, 0};   // (768.5 -> 768, 421.25 -> 421)
    engine.mesh.vertices[2] = Float3{-2, 0, 0};         // column -74: outside
    for (int i = 0; i < 3; ++i) engine.mesh.vertexNormals[i] = Float3{0, 0, -1};
    engine.mesh.faceCount = 2;
    engine.mesh.faces[0] = Face{0, 1, 2};   // a and b drawn
    engine.mesh.faces[1] = Face{2, 0, 1};   // stops at a
    pixel(5, 5) = 0xFFu;             // cleared first
    renderFrame();
    EXPECT_EQ(drawnPixels(), 2);
    EXPECT_EQ(pixel(600, 337), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(768, 421), 0xFFFFFFFFu);
}

// renderFrame draws mode 0 vertex by vertex; the observed frame goes face by
// face through drawDots. Vertices on both sides of every frame edge, about
// half of the rest outside, and fewer faces than vertices (so that many a
// vertex is named by one face only, in one place), repeated corners
// included, must give the same frame, with and without the trail.
TEST_F(FLAVOURED(FaceLoop), ModeZeroDrawsAsFaceByFace) {
    std::vector<Float3> points;
    // Projected at scale 337: column 600 + 337 x, row 337 + 337 y.
    for (int column : {0, 1, 600, 1199, 1200})
        for (int row : {0, 1, 337, 674, 675})
            points.push_back(Float3{float((column - 600) / 337.0), float((row - 337) / 337.0), 0});
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> across(-2.6f, 2.6f), down(-1.3f, 1.3f);
    while (points.size() < 300) points.push_back(Float3{across(gen), down(gen), 0});
    engine.mesh.vertexCount = uint16_t(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        engine.mesh.vertices[i] = points[i];
        engine.mesh.vertexNormals[i] = Float3{0, 0, -1};
    }
    std::uniform_int_distribution<int> vertex(0, engine.mesh.vertexCount - 1);
    engine.mesh.faceCount = 240;
    for (int j = 0; j < engine.mesh.faceCount; ++j)
        engine.mesh.faces[j] = j % 10 == 0 ? Face{uint16_t(vertex(gen)), uint16_t(j % 25), uint16_t(j % 25)}
                                    : Face{uint16_t(vertex(gen)), uint16_t(vertex(gen)), uint16_t(vertex(gen))};
    const FaceObserver faceByFace{nullptr, nullptr, nullptr};
    for (uint8_t trail : {uint8_t(0), uint8_t(0xFF)}) {
        engine.view.trailEffect = trail;
        fillPattern();
        std::vector<uint32_t> start(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
        renderFrame();
        std::vector<uint32_t> byVertex(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
        std::memcpy(engine.surfaces.frame, start.data(), FramePixels * sizeof(uint32_t));
        forgetDrawnRegion();
        renderFrameObserved(faceByFace);
        EXPECT_GT(drawnPixels(), 100);
        EXPECT_EQ(std::memcmp(engine.surfaces.frame, byVertex.data(), FramePixels * sizeof(uint32_t)), 0) << "trail " << int(trail);
    }
}

TEST_F(FLAVOURED(FaceLoop), EmptyMeshDrawsNothingAndReadsNoFaces) {
    // Faces that name vertices far beyond every array: reading them would be
    // caught by the sanitizer build.
    for (int i = 0; i < 4; ++i) engine.mesh.faces[i] = Face{60000, 60001, 60002};
    struct Case { int vertices, faces; };
    for (const Case c : {Case{0, 4}, Case{3, 0}, Case{0, 0}}) {
        engine.mesh.vertexCount = uint16_t(c.vertices);
        engine.mesh.faceCount = uint16_t(c.faces);
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            engine.view.renderMode = RenderMode(mode);
            pixel(1, 1) = 0xFFu;
            forgetDrawnRegion();
            renderFrame();
            ASSERT_EQ(drawnPixels(), 0) << c.vertices << " " << c.faces << " mode " << mode;
        }
    }
}

// Each frame clears only what the frames before it drew; the surfaces must
// come out as with a whole clear before every frame, across changes of mode
// (mode 10 clears the depths to another value), the trail and the zoom (far
// in, the corners leave the range where the box of the vertices holds).
TEST_F(FLAVOURED(FaceLoop), ClearingWhatWasDrawnGivesTheFramesOfWholeClears) {
    struct Step {
        int mode;
        bool trail;
        float scale;
    };
    const Step steps[] = {{1, false, 337}, {10, false, 337}, {1, false, 337}, {3, true, 337},  {3, false, 337},
                          {9, false, 500}, {2, false, 40000}, {2, false, 25000}, {1, false, 20000}, {2, false, 337}, {0, false, 20},  {11, false, 337},
                          {12, true, 337}, {0, true, 337},    {5, false, 337}, {10, false, 900}, {4, false, 337}};
    std::vector<std::vector<uint32_t>> whole;
    for (bool forget : {true, false}) {
        startEngineBuiltIn();
        int k = 0;
        for (const Step& st : steps) {
            SCOPED_TRACE(std::to_string(k) + (forget ? " whole" : " drawn"));
            engine.view.renderMode = RenderMode(st.mode);
            engine.view.trailEffect = st.trail ? 0xFF : 0;
            engine.view.projectionScale = st.scale;
            engine.view.frameCounter = uint16_t(11 * k + 3);
            if (forget) forgetDrawnRegion();
            renderFrame();
            std::vector<uint32_t> both(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
            both.insert(both.end(), engine.surfaces.depth.begin(), engine.surfaces.depth.end());
            if (forget)
                whole.push_back(both);
            else
                EXPECT_TRUE(both == whole[size_t(k)]);
            ++k;
        }
    }
}

TEST_F(FLAVOURED(FaceLoop), ValuesOutsideTheTableDrawAsMode2) {
    startEngineBuiltIn();
    engine.view.frameCounter = 20;
    engine.view.renderMode = 2;
    renderFrame();
    std::vector<uint32_t> gouraud(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
    ASSERT_GT(drawnPixels(), 1000);
    for (int mode : {13, 200, 255}) {
        engine.view.renderMode = RenderMode(mode);
        renderFrame();
        EXPECT_EQ(std::memcmp(engine.surfaces.frame, gouraud.data(), FramePixels * sizeof(uint32_t)), 0) << mode;
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
