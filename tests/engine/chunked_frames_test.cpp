// The frame on several workers, where a comparison with one thread cannot
// tell (both run the same span routines): the cut of the rows into chunks,
// the bins of hand-built faces, each chunk taken once, and a hand-built scene
// whose pixels are worked out here from the scan-conversion rules, drawn at
// many counts and cuts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/render_modes.h"
#include "engine/engine.h"
#include "pipeline/chunk_layout.h"
#include "pipeline/drawn_region.h"
#include "pipeline/face_shades.h"
#include "pipeline/face_bins.h"
#include "pipeline/render_frame.h"
#include "pipeline/workers.h"
#include "support/flavoured_test.h"
#include "support/surface_fixture.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// Every row in exactly one chunk, the chunk chunkOfRow names.
void expectEveryRowOnce(const ChunkLayout& layout, const std::string& label) {
    std::vector<int> seen(FrameHeight, 0);
    for (int c = 0; c < layout.count; ++c) {
        ASSERT_LT(layout.top[c], layout.end[c]) << label << ", chunk " << c;
        for (int y = layout.top[c]; y < layout.end[c]; ++y) {
            ASSERT_TRUE(y >= 0 && y < FrameHeight) << label;
            ++seen[size_t(y)];
            ASSERT_EQ(layout.chunkOfRow[y], c) << label << ", row " << y;
        }
    }
    for (int y = 0; y < FrameHeight; ++y) ASSERT_EQ(seen[size_t(y)], 1) << label << ", row " << y;
}

TEST(FLAVOURED(ChunkLayout), EveryRowInOneChunkTheBusyRowsInShrinkingChunks) {
    struct Busy {
        int top, bottom;
    };
    const Busy busy[] = {{0, 674}, {200, 470}, {0, 0}, {674, 674}, {300, 299}, {-50, 900}, {10, 40}};
    for (int workers : {2, 3, 8, 15, 256}) {
        for (const Busy& b : busy) {
            ChunkLayout layout;
            layoutChunks(layout, b.top, b.bottom, workers, 0);
            const std::string label = std::to_string(workers) + " workers, busy rows " + std::to_string(b.top) +
                                      " to " + std::to_string(b.bottom);
            expectEveryRowOnce(layout, label);
            // The busy rows come last, top to bottom, in chunks that never
            // grow, of MinChunkRows to MaxChunkRows rows but the last; the
            // rest before them, in chunks of at most OutsideChunkRows.
            const int top = std::max(b.top, 0), bottom = std::min(b.bottom, FrameHeight - 1);
            const bool none = top > bottom;
            const int busyTop = none ? 0 : top, busyEnd = none ? FrameHeight : bottom + 1;
            int c = layout.chunkOfRow[busyTop];
            EXPECT_EQ(layout.end[layout.count - 1], busyEnd) << label;
            for (int k = 0; k < c; ++k) EXPECT_LE(layout.end[k] - layout.top[k], OutsideChunkRows) << label;
            int last = MaxChunkRows;
            for (; c < layout.count; ++c) {
                const int rows = layout.end[c] - layout.top[c];
                EXPECT_LE(rows, last) << label << ", chunk " << c;
                EXPECT_LE(rows, MaxChunkRows) << label;
                if (c + 1 < layout.count) EXPECT_GE(rows, MinChunkRows) << label;
                last = rows;
            }
        }
    }
    // With rows enough for it, the first busy chunk is longer than the last.
    ChunkLayout layout;
    layoutChunks(layout, 100, 499, 4, 0);
    const int first = layout.chunkOfRow[100];
    EXPECT_GT(layout.end[first] - layout.top[first], layout.end[layout.count - 1] - layout.top[layout.count - 1]);
}

TEST(FLAVOURED(ChunkLayout), FixedRowsCutTopToBottom) {
    for (int rows : {1, 7, 8, 64, 674, 675}) {
        ChunkLayout layout;
        layoutChunks(layout, 100, 200, 4, rows);
        expectEveryRowOnce(layout, std::to_string(rows) + " rows");
        EXPECT_EQ(layout.count, (FrameHeight + rows - 1) / rows);
        for (int c = 0; c < layout.count; ++c) EXPECT_EQ(layout.top[c], c * rows);
    }
}

ProjectedCorner at(int16_t x, int16_t y) {
    ProjectedCorner c{};
    c.x = x;
    c.y = y;
    c.packed = packXY(x, y);
    return c;
}

// Faces binned into chunks of eight rows: each face's chunks worked out by
// hand from the rows it draws (top corner's row to one short of the bottom
// corner's, inside the frame), none for faces every routine rejects.
TEST(FLAVOURED(FaceBins), EachFaceInTheChunksOfTheRowsItDrawsInFaceOrder) {
    struct Case {
        const char* what;
        ProjectedCorner a, b, c;
        std::vector<int> chunks;
    };
    std::vector<int> all;
    for (int c = 0; c < 85; ++c) all.push_back(c);
    const std::vector<Case> cases = {
        {"rows 3 to 10", at(5, 3), at(9, 11), at(2, 5), {0, 1}},
        {"rows 8 to 8", at(5, 8), at(9, 9), at(2, 9), {1}},
        {"rows 0 to 7: the bottom row is not drawn", at(5, 0), at(9, 8), at(2, 4), {0}},
        {"one row: nothing drawn", at(5, 20), at(90, 20), at(2, 20), {}},
        {"all columns negative", at(-1, 0), at(-5, 30), at(-3, 9), {}},
        {"all rows negative", at(10, -1), at(50, -30), at(3, -9), {}},
        {"two columns negative", at(-1, 16), at(5, 40), at(-3, 20), {2, 3, 4}},
        {"rows above the frame to row 8", at(7, -300), at(9, 9), at(2, 0), {0, 1}},
        {"the whole frame and beyond", at(7, -100), at(9, 1000), at(2, 400), all},
        {"rows 670 to 674 and below", at(7, 670), at(9, 700), at(2, 680), {83, 84}},
        {"below the frame", at(7, 675), at(9, 700), at(2, 680), {}},
        {"a corner out of range", at(7, -32768), at(-32768, 12), at(2, 5), {0, 1}},
        {"rows 16 to 16", at(7, 17), at(9, 16), at(2, 17), {2}},
    };
    ChunkLayout layout;
    layoutChunks(layout, 0, 674, 4, 8);
    ASSERT_EQ(layout.count, 85);
    std::vector<ProjectedCorner> corners;
    std::vector<Face> faces;
    for (const Case& c : cases) {
        const uint16_t v = uint16_t(corners.size());
        corners.insert(corners.end(), {c.a, c.b, c.c});
        faces.push_back(Face{v, uint16_t(v + 1), uint16_t(v + 2)});
    }
    // Twice in a row, so each face is twice in every chunk it reaches: one
    // worker's faces, then a split after every possible face between two.
    const int n = int(cases.size());
    for (int j = 0; j < n; ++j) faces.push_back(faces[size_t(j)]);
    std::vector<FaceRows> rows;
    for (const Face& f : faces) rows.push_back(faceRows(corners[f.a], corners[f.b], corners[f.c]));
    std::vector<std::vector<int>> expected(85);
    for (int j = 0; j < 2 * n; ++j)
        for (int c : cases[size_t(j % n)].chunks) expected[size_t(c)].push_back(j);
    // With room for every face, and with too little room, when the faces of
    // a chunk are found by their rows.
    for (uint32_t room : {4096u, 5u}) {
        for (int split = 0; split <= 2 * n; ++split) {
            std::vector<uint16_t> store1(room), store2(room);
            FaceBins first, second;
            first.faces = store1.data();
            second.faces = store2.data();
            first.capacity = second.capacity = room;
            binFaces(first, layout, rows.data(), 0, split);
            binFaces(second, layout, rows.data(), split, 2 * n);
            for (int c = 0; c < 85; ++c) {
                std::vector<int> got;
                for (const FaceBins* b : {&first, &second})
                    eachFaceInChunk(*b, layout, c, rows.data(), [&](int j) { got.push_back(j); });
                ASSERT_EQ(got, expected[size_t(c)])
                    << "chunk " << c << ", faces split after " << split << ", room for " << room;
            }
        }
    }
}

// The same bins, chunks handed out in another order than the rows': a face
// reaching rows on both sides of the busy part lands in the chunks there.
TEST(FLAVOURED(FaceBins), ChunksOutOfRowOrder) {
    ChunkLayout layout;
    layoutChunks(layout, 300, 400, 8, 0);
    const std::vector<ProjectedCorner> corners = {at(5, 250), at(9, 450), at(2, 299), at(5, 401), at(9, 402),
                                                  at(2, 401)};
    const std::vector<Face> faces = {Face{0, 1, 2}, Face{3, 4, 5}};
    std::vector<FaceRows> rows;
    for (const Face& f : faces) rows.push_back(faceRows(corners[f.a], corners[f.b], corners[f.c]));
    std::vector<uint16_t> store(64);
    FaceBins bins;
    bins.faces = store.data();
    bins.capacity = 64;
    binFaces(bins, layout, rows.data(), 0, 2);
    ASSERT_FALSE(bins.overflowed);
    for (int c = 0; c < layout.count; ++c) {
        std::vector<int> got;
        eachFaceInChunk(bins, layout, c, rows.data(), [&](int j) { got.push_back(j); });
        std::vector<int> want;
        if (layout.top[c] < 450 && layout.end[c] > 250) want.push_back(0);
        if (layout.top[c] <= 401 && layout.end[c] > 401) want.push_back(1);
        EXPECT_EQ(got, want) << "chunk " << c << ", rows " << layout.top[c] << " to " << layout.end[c] - 1;
    }
}

// The hand-built scene, at scale 1 with no rotation (frame 0, not the
// built-in object): a vertex (x, y, z) lands at column 600 + x, row 337 + y,
// depth 1000 + z.
struct SceneTriangle {
    int ax, ay, bx, by, cx, cy;
    int z;
    Float3 normal;  // of its three corners, so its flat colour is one lookup
};

// The faces in order: 0 and 1 overlap at one depth, as do 1 and 17, and 0
// and 17, so face order decides their common pixels; faces 2 to 16 draw
// nothing (one row) and put 17 into another worker's share of the faces
// (faces go to workers in ranges of 16). 18 is tall and thin with edge
// steps that are not whole columns, 19 starts far above the frame.
const SceneTriangle Scene[] = {
    {100, 50, 300, 50, 100, 250, 0, {0.5f, 0.25f, -0.8f}},
    {150, 150, 350, 150, 150, 350, 0, {-0.5f, 0.5f, -0.7f}},
    {200, 100, 400, 100, 200, 300, 0, {0.0f, -0.75f, -0.6f}},
    {900, 5, 1000, 5, 907, 600, -10, {0.75f, 0.0f, -0.6f}},
    {500, -300, 560, -300, 500, 30, -10, {-0.25f, -0.25f, -0.9f}},
};
constexpr int SceneFaces = 20;
// Scene[k] is face SceneFace[k].
constexpr int SceneFace[] = {0, 1, 17, 18, 19};

void buildScene() {
    MeshStore& m = engine.mesh;
    m.vertexCount = 0;
    auto vertex = [&m](int x, int y, int z, Float3 n) {
        m.vertices[m.vertexCount] = Float3{float(x - 600), float(y - 337), float(z)};
        m.vertexNormals[m.vertexCount] = n;
        m.texCoords[m.vertexCount] = TexCoord{0, 0};
        return m.vertexCount++;
    };
    m.faceCount = SceneFaces;
    const uint16_t flat = vertex(10, 10, 0, Float3{0, 0, -1});
    for (int j = 0; j < SceneFaces; ++j) m.faces[j] = Face{flat, flat, flat};
    for (int k = 0; k < 5; ++k) {
        const SceneTriangle& t = Scene[k];
        const uint16_t a = vertex(t.ax, t.ay, t.z, t.normal);
        const uint16_t b = vertex(t.bx, t.by, t.z, t.normal);
        const uint16_t c = vertex(t.cx, t.cy, t.z, t.normal);
        m.faces[SceneFace[k]] = Face{a, b, c};
    }
    engine.view = ViewState{};
    engine.view.projectionScale = 1.0f;
}

// Columns x0 .. x1 - 1 that a triangle draws on row y, worked out from the
// rules for these corners: a, b on one row above c, so the upper half is
// empty; the long edge a -> c and the edge b -> c each start at their upper
// corner's column x 256 and add trunc(256 dx / dy) per row; a span runs from
// the smaller end to one short of the larger.
struct Span {
    int x0, x1;
};
Span sceneSpan(const SceneTriangle& t, int y) {
    if (y < t.ay || y >= t.cy || y < 0 || y >= FrameHeight) return Span{0, 0};
    const int dy = t.cy - t.ay, k = y - t.ay;
    const int stepA = (t.cx - t.ax) * 256 / dy, stepB = (t.cx - t.bx) * 256 / dy;
    auto floorDiv = [](int v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); };
    int xa = floorDiv(t.ax * 256 + k * stepA), xb = floorDiv(t.bx * 256 + k * stepB);
    if (xa > xb) std::swap(xa, xb);
    return Span{std::max(xa, 0), std::min(xb, FrameWidth)};
}

// Each scene face's colour, written into the shading map where its normal
// looks it up (and put back afterwards).
constexpr uint32_t SceneColours[5] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u};

class ChunkedScene : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        for (int k = 0; k < 5; ++k) {
            const Float3 n = Scene[k].normal;
            index[k] = flatFaceIndex(n, n, n);
            saved[k] = engine.maps.shading[index[k]];
        }
        for (int k = 0; k < 5; ++k) engine.maps.shading[index[k]] = SceneColours[k];
    }
    void TearDown() override {
        for (int k = 4; k >= 0; --k) engine.maps.shading[index[k]] = saved[k];
        std::string error;
        setWorkers(1, 0, error);
        startEngineBuiltIn();
    }
    uint32_t index[5] = {}, saved[5] = {};
};
using FLAVOURED(ChunkedScene) = ChunkedScene;

// The scene over surfaces full of marks the last frame is said to have
// drawn everywhere: every pixel must be the colour of the first face in
// order that covers it, or cleared, at every count and cut of the rows.
TEST_F(FLAVOURED(ChunkedScene), EveryPixelIsTheFirstCoveringFacesAtEveryCountAndCut) {
    constexpr uint32_t Mark = 0x5A5A5A5Au;
    const int counts[] = {1, 2, 3, 4, 7, 8, 15};
    const int cuts[] = {0, 1, 7, 64};
    for (RenderMode mode : {mode::Flat, mode::FlatFloatDepth}) {
        for (int workers : counts) {
            for (int cut : cuts) {
                if (workers == 1 && cut != 0) continue;
                std::string error;
                ASSERT_TRUE(setWorkers(workers, cut, error)) << error;
                buildScene();
                engine.view.renderMode = mode;
                for (int i = 0; i < FramePixels; ++i) {
                    engine.surfaces.frame[i] = Mark;
                    engine.surfaces.depth[i] = Mark;
                }
                // Drawn everywhere, the depth left by a frame of this mode.
                engine.clear = ClearRecord{WholeFrame, false, true, depthClearValue(mode)};
                renderFrame();
                const uint32_t* colour = SceneColours;
                const std::string label = std::string(modeRow(mode).caption) + ", " + std::to_string(workers) +
                                          " workers, chunks of " + std::to_string(cut) + " rows (0: guided)";
                int wrong = 0;
                for (int y = 0; y < FrameHeight && wrong < 5; ++y) {
                    Span spans[5];
                    for (int k = 0; k < 5; ++k) spans[k] = sceneSpan(Scene[k], y);
                    for (int x = 0; x < FrameWidth; ++x) {
                        uint32_t want = 0;
                        for (int k = 0; k < 5; ++k)
                            if (x >= spans[k].x0 && x < spans[k].x1) {
                                want = colour[k];
                                break;
                            }
                        const uint32_t got = engine.surfaces.frame[y * FrameWidth + x];
                        const uint32_t d = engine.surfaces.depth[y * FrameWidth + x];
                        const bool cleared = d == depthClearValue(mode);
                        if (got != want || cleared != (want == 0)) {
                            ADD_FAILURE() << label << ": pixel (" << x << ", " << y << ") is " << std::hex << got
                                          << " with depth " << d << ", not " << want;
                            ++wrong;
                        }
                    }
                }
                if (workers > 1) {
                    // Each chunk taken by one worker, once.
                    int taken = 0;
                    for (int w = 0; w < workers; ++w) taken += engine.workers.chunksTaken[w];
                    EXPECT_EQ(taken, engine.workers.chunkCount) << label;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
