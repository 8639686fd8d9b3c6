// Frames on several workers, where a comparison with one thread cannot tell:
// which modes the workers share, and the clear of a region whose rows start
// and end anywhere in the bands dealt to them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/render_modes.h"
#include "engine/engine.h"
#include "pipeline/render_frame.h"
#include "pipeline/workers.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "support/paths.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

class WorkerFrames : public ::testing::Test {
protected:
    void TearDown() override {
        std::string error;
        setWorkers(1, 0, error);
        startEngineBuiltIn();
    }
};
using FLAVOURED(WorkerFrames) = WorkerFrames;

// The workers share the frames of the triangle modes; the dots and the lines
// are drawn on the caller alone. A worker other than the first writes its box
// of vertices only when it took part in the frame.
TEST_F(FLAVOURED(WorkerFrames), TheTriangleModesAreSharedTheDotsAndLinesAreNot) {
    static const std::vector<uint8_t> sample = fixture::readWholeFile(test::sampleModelPath());
    ASSERT_GT(sample.size(), 2u) << test::sampleModelPath();
    ASSERT_TRUE(startEngine(sample.data(), uint32_t(sample.size())).ok());
    ASSERT_GT(engine.mesh.vertexCount, 64);  // every one of four workers has vertices
    std::string error;
    ASSERT_TRUE(setWorkers(4, 0, error)) << error;
    const bool shared[RenderModeCount] = {
        false,                                            // 0 dots
        true, true, true, true, true, true, true, true,  // 1 to 8, triangles
        false,                                            // 9 Gouraud line
        true,                                             // 10 flat, float depth
        false, false,                                     // 11, 12 textured lines
    };
    constexpr VertexBox Untouched{1, 2, 3, 4};
    for (int m = 0; m < RenderModeCount; ++m) {
        engine.view.renderMode = RenderMode(m);
        for (int w = 1; w < 4; ++w) engine.workers.boxes[w] = Untouched;
        renderFrame();
        const VertexBox b = engine.workers.boxes[3];
        const bool tookPart = b.left != Untouched.left || b.top != Untouched.top || b.right != Untouched.right ||
                              b.bottom != Untouched.bottom;
        EXPECT_EQ(tookPart, shared[m]) << "mode " << m;
    }
}

// The clear of the region the last frame drew, on workers that each clear
// the rows of the chunks they take: regions starting and ending on the
// first, the last and the rows beside the edges of chunks, one row high, the
// whole width or a part; chunks of 1, 8 and 32 rows and chunks that follow
// the region (0).
// Marks inside the region must all be gone after the frame, in both surfaces.
TEST_F(FLAVOURED(WorkerFrames), TheSharedClearReachesEveryRowOfTheRegion) {
    startEngineBuiltIn();
    struct Region {
        int top, bottom, left, right;
    };
    const Region regions[] = {
        {0, 674, 0, 1199},   // the whole frame, by rows
        {0, 674, 16, 1199},  // all rows, not the whole width
        {8, 15, 0, 1199},    // one chunk of eight exactly
        {7, 16, 0, 1199},    // the rows beside a chunk of eight
        {9, 14, 32, 47},     // inside one chunk
        {100, 100, 0, 1199}, // one row
        {3, 3, 600, 600},    // one pixel's block
        {31, 673, 5, 1190},  // ends one row short of the last
        {600, 674, 0, 1199}, // ends on the last row, inside a chunk
        {1, 662, 0, 63},
    };
    const int workerCounts[] = {2, 3, 7};
    const int chunkRows[] = {0, 1, 8, 32};
    constexpr uint32_t Mark = 0x5A5A5A5Au;
    engine.view.renderMode = mode::Flat;  // shared by the workers
    const int vertices = engine.mesh.vertexCount, faces = engine.mesh.faceCount;
    for (int workers : workerCounts) {
        for (int rows : chunkRows) {
            std::string error;
            ASSERT_TRUE(setWorkers(workers, rows, error)) << error;
            for (const Region& r : regions) {
                // Cleared surfaces with marks inside the region, which the
                // clear record says the last frame drew; no mesh, so the
                // frame is its clear alone.
                for (int i = 0; i < FramePixels; ++i) {
                    engine.surfaces.frame[i] = 0;
                    engine.surfaces.depth[i] = DepthClearInt;
                }
                for (int y = r.top; y <= r.bottom; ++y)
                    for (int x = r.left; x <= r.right; ++x) {
                        engine.surfaces.frame[y * FrameWidth + x] = Mark;
                        engine.surfaces.depth[y * FrameWidth + x] = Mark;
                    }
                engine.clear = ClearRecord{DrawnRegion{r.top, r.bottom, r.left, r.right}, false, true, DepthClearInt};
                engine.mesh.vertexCount = 0;
                engine.mesh.faceCount = 0;
                renderFrame();
                engine.mesh.vertexCount = uint16_t(vertices);
                engine.mesh.faceCount = uint16_t(faces);
                int left = 0;
                for (int i = 0; i < FramePixels; ++i)
                    left += engine.surfaces.frame[i] != 0 || engine.surfaces.depth[i] != DepthClearInt;
                EXPECT_EQ(left, 0) << workers << " workers, chunks of " << rows << " rows, region rows "
                                   << r.top << " to " << r.bottom << ", columns " << r.left << " to " << r.right;
            }
        }
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
