#include "pipeline/render_frame.h"

#include "core/engine_state.h"
#include "core/render_modes.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/height_slopes.h"
#include "pipeline/chunk_layout.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
#include "pipeline/drawn_region.h"
#include "pipeline/face_bins.h"
#include "pipeline/face_set_up.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/project_vertices.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "pipeline/vertex_shades.h"
#include "pipeline/workers.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_line.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_line.h"
#include "raster/textured_triangle.h"

#include <atomic>

#if defined(VEDRIK_FRAME_PHASES)
#include "pipeline/frame_phases.h"
#define VEDRIK_PHASE(statement) statement
#else
#define VEDRIK_PHASE(statement)
#endif

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using FaceStep = void (*)(const RasterTarget&, const ProjectedFace&);
using MeshStep = void (*)(const RasterTarget&, int vertexCount, int faceCount);

// The engine's half of a mode's row (the other half, ModeRow, in
// core/render_modes.h): its face step and the reach of the routine it draws
// with, which widens the box of the vertices to what the next frame clears.
// `mesh`, where set, draws the frame the face steps draw, in one call for
// the whole mesh; a frame whose faces are watched one by one uses the steps.
struct ModeRoutine {
    mode::Id id;
    FaceStep step;
    DrawReach reach;
    MeshStep mesh = nullptr;
};

constexpr ModeRoutine Routines[RenderModeCount] = {
    {mode::Dots, stepDots, DotsReach, drawMeshDots},
    {mode::Flat, stepFlat, FlatTriangleReach},
    {mode::Gouraud, stepGouraud, GouraudTriangleReach},
    {mode::Environment, stepEnvironment, TexturedTriangleReach},
    {mode::Bump, stepBump, BumpTriangleReach},
    {mode::Texture, stepTexture, TexturedTriangleReach},
    {mode::GouraudTexture, stepGouraudTexture, GouraudTextureTriangleReach},
    {mode::DoubleTexture, stepDoubleTexture, DoubleTextureTriangleReach},
    {mode::BumpTexture, stepBumpTexture, BumpTextureReach},
    {mode::GouraudLine, stepGouraudLine, GouraudLineReach},
    {mode::FlatFloatDepth, stepFlatFloatDepth, FlatFloatDepthTriangleReach},
    {mode::EnvironmentLine, stepEnvironmentLine, TexturedLineReach},
    {mode::TextureLine, stepTextureLine, TexturedLineReach},
};

constexpr bool routinesInOrder() {
    for (int m = 0; m < RenderModeCount; ++m)
        if (Routines[m].id != m) return false;
    return true;
}
static_assert(routinesInOrder(), "every routine at its mode's place");

// One frame as every worker draws its part of it: the plan of the clear
// (made once, before the workers start), the current mode's two rows, the
// mesh's counts and the view; with several workers, the cut of the rows into
// chunks and the counter the workers take them from.
struct FrameWork {
    ClearPlan clear;
    const ModeRow* row;
    const ModeRoutine* routine;
    int vertexCount, faceCount;
    // The view the passes read.
    uint32_t frameCounter;
    bool builtInModel;
    float scale;
    ChunkLayout chunks;
    std::atomic<int> nextChunk{0};
};

void planFrame(FrameWork& work) {
    work.clear = planClear();
    const RenderMode m = modeRow(engine.view.renderMode).id;
    // The bump modes read the height-slope table, worked out here on one
    // thread when the maps changed since it was last.
    if (m == mode::Bump || m == mode::BumpTexture) refreshHeightSlopes();
    work.row = &ModeRows[m];
    work.routine = &Routines[m];
    work.vertexCount = engine.mesh.vertexCount;
    work.faceCount = engine.mesh.faceCount;
    work.frameCounter = engine.view.frameCounter;
    work.builtInModel = engine.view.builtInModel != 0;
    work.scale = engine.view.projectionScale;
}

struct Range {
    int first, end;
};

// Worker w's part of 0 .. count-1 in whole ranges of 16; all of it for one
// worker.
Range share(int count, int worker, int workers) {
    const int per = ((count + workers - 1) / workers + 15) & ~15;
    const int first = worker * per < count ? worker * per : count;
    const int end = first + per < count ? first + per : count;
    return Range{first, end};
}

// The per-frame passes over vertices a worker shares: the rotation, the
// mode's vertex passes and the projection of vertices first .. end - 1 (in
// ranges of 16, so every group of four or eight is the group it is on one
// thread), and the box of what it projected.
// An empty mesh is rotated (its vertices, if any) and no more.
void vertexPasses(const FrameWork& work, Range v, int worker) {
    transformVertices(v.first, v.end, work.frameCounter, work.builtInModel);
    if (work.vertexCount == 0 || work.faceCount == 0) return;
    const uint8_t passes = work.row->passes;
    if (passes & VertexShadesPass) shadeVertices(v.first, v.end);
    if (passes & VertexEnvCoordsPass) coordVertices(v.first, v.end);
    projectVertices(v.first, v.end, work.scale);
    engine.workers.boxes[worker] = boxOfVertices(v.first, v.end);
}

// Calls draw(f) for faces first .. end - 1 in face order.
template <class Draw>
[[gnu::always_inline]] inline void eachFace(int first, int end, Draw&& draw) {
    const Face* faces = engine.mesh.faces;
    const ProjectedCorner* corners = engine.passes.projectedVertices;
    for (int j = first; j < end; ++j) {
        const Face face = faces[j];
        ProjectedFace f;
        f.a = corners[face.a];
        f.b = corners[face.b];
        f.c = corners[face.c];
        f.face = j;
        draw(f);
    }
}

// The whole frame on the calling thread: the clear of what the last frame
// drew, the per-frame passes, then every face in stored order.
// `FaceByFace`: every face through the step, with `around(f, draw)` drawing
// face f by calling draw(), even where the mode draws its mesh in one call.
template <bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawAlone(const FrameWork& work, Around&& around) {
    const RasterTarget target = wholeFrameTarget();
    clearRows(target, work.clear);
    vertexPasses(work, Range{0, work.vertexCount}, 0);
    if (work.vertexCount == 0 || work.faceCount == 0) return;  // an empty mesh draws nothing
    if (work.row->passes & FaceShadesPass) shadeFaces(0, work.faceCount);
    const ModeRoutine& routine = *work.routine;
    if (!FaceByFace && routine.mesh) return routine.mesh(target, work.vertexCount, work.faceCount);
    const FaceStep step = routine.step;
    eachFace(0, work.faceCount, [&](const ProjectedFace& f) { around(f, [&] { step(target, f); }); });
}

// Worker w's part of a frame on several workers. First the passes over
// vertices, by ranges of vertices, and the trail pass on worker 0; then,
// with no wait, the set-up of a range of faces (their rows and colours, the
// corners of other workers' vertices worked out on the spot) and their bins
// by chunk; then, once every face is binned and every vertex pass done, the
// chunks, each taken by the first worker free: its part of the clear, then
// its faces in face order, each drawn in the chunk's rows alone. Every row
// lies in one chunk, and a chunk gets every face that draws in it, in face
// order, so every pixel sees the faces, their order and their values as on
// one thread.
void chunkedJob(void* context, int worker) {
    FrameWork& work = *static_cast<FrameWork*>(context);
    const int workers = engine.workers.count;
    const bool empty = work.vertexCount == 0 || work.faceCount == 0;
    FaceRows* const rows = faceRowsOfFrame();
    VEDRIK_PHASE(framePhases.mark(worker, FramePhases::Started));
    if (worker == 0 && work.clear.fade) fadeTrail(wholeFrameTarget());
    const Range v = share(work.vertexCount, worker, workers);
    vertexPasses(work, v, worker);
    if (!empty) {
        const Range f = share(work.faceCount, worker, workers);
        const OwnVertices own{v.first, v.end, work.frameCounter, work.builtInModel, work.scale};
        setUpFaces(f.first, f.end, own, (work.row->passes & FaceShadesPass) != 0, rows);
        binFaces(workerBins(worker), work.chunks, rows, f.first, f.end);
    }
    VEDRIK_PHASE(framePhases.mark(worker, FramePhases::Binned));
    // The trail pass and every vertex pass done, every face binned.
    syncWorkers();
    VEDRIK_PHASE(framePhases.mark(worker, FramePhases::Synced));
    const FaceStep step = work.routine->step;
    int taken = 0;
    for (int c; (c = work.nextChunk.fetch_add(1, std::memory_order_relaxed)) < work.chunks.count; ++taken) {
        const RasterTarget target = chunkTarget(work.chunks.top[c], work.chunks.end[c]);
        clearRows(target, work.clear);
        if (empty) continue;
        const Face* faces = engine.mesh.faces;
        const ProjectedCorner* corners = engine.passes.projectedVertices;
        for (int w = 0; w < workers; ++w)
            eachFaceInChunk(workerBins(w), work.chunks, c, rows, [&](int j) {
                const Face face = faces[j];
                ProjectedFace pf;
                pf.a = corners[face.a];
                pf.b = corners[face.b];
                pf.c = corners[face.c];
                pf.face = j;
                step(target, pf);
                VEDRIK_PHASE(++framePhases.faceDraws[worker].n);
            });
    }
    engine.workers.chunksTaken[worker] = taken;
    VEDRIK_PHASE(framePhases.mark(worker, FramePhases::Done));
}

// The frame on the workers where the mode's row says so, else on the
// caller alone; then the drawn region of the workers' boxes is noted for the
// next clear.
template <bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawFrame(Around&& around) {
    // The chunks follow the rows the last frame drew, read before the plan
    // of the clear starts the record anew.
    const DrawnRegion last = engine.clear.drawnRegion;
    FrameWork work;
    planFrame(work);
    const bool chunked = !FaceByFace && engine.workers.count > 1 && work.row->allWorkers;
    const int workers = chunked ? engine.workers.count : 1;
    if (chunked) {
        layoutChunks(work.chunks, last.top, last.bottom, workers, engine.workers.chunkRows);
        engine.workers.chunkCount = work.chunks.count;
        VEDRIK_PHASE(framePhases.start());
        runOnWorkers(chunkedJob, &work);
        VEDRIK_PHASE(framePhases.finish(workers, work.faceCount));
    } else {
        drawAlone<FaceByFace>(work, around);
    }
    if (work.vertexCount == 0 || work.faceCount == 0) return;
    VertexBox box = NoVertices;
    for (int w = 0; w < workers; ++w) box = joinBoxes(box, engine.workers.boxes[w]);
    noteDrawnRegion(regionOfBox(box, work.routine->reach));
}

auto drawFace = [](const ProjectedFace&, auto&& draw) { draw(); };

}  // namespace

void renderFrame() { drawFrame<false>(drawFace); }

// Always on one thread: the observer sees the faces one after the other.
void renderFrameObserved(const FaceObserver& observer) {
    drawFrame<true>([&observer](const ProjectedFace& f, auto&& draw) {
        if (observer.before) observer.before(observer.context, f);
        draw();
        if (observer.after) observer.after(observer.context, f);
    });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
