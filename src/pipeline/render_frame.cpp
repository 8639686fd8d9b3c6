#include "pipeline/render_frame.h"

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
#include "pipeline/drawing_threads.h"
#include "pipeline/frame_workers.h"
#include "pipeline/drawn_region.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/project_vertices.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "pipeline/vertex_shades.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_line.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_line.h"
#include "raster/textured_triangle.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using FaceStep = void (*)(const RasterTarget&, const ProjectedFace&);

// A mode's face step and the reach of the routine it draws with, which widens
// the box of the vertices to what the next frame clears.
// `shared`: whether its face loop is shared among the drawing threads.
struct ModeRoutine {
    FaceStep step;
    DrawReach reach;
    bool shared;
};

// In the order of RenderMode.
// The dots and the lines are drawn on one thread. A dot is one pixel per
// vertex: the frame is its clear. A line's cost is its walk, pixel by pixel,
// and every thread would walk every line to draw its own rows' share, so a
// split only adds the threads' start and wait (measured: 0.15 ms on one
// thread, 0.6 ms on two, for fels.3ds zoomed in).
constexpr ModeRoutine Modes[RenderModeCount] = {
    {stepDots, DotsReach, false},
    {stepFlat, FlatTriangleReach, true},
    {stepGouraud, GouraudTriangleReach, true},
    {stepEnvironment, TexturedTriangleReach, true},
    {stepBump, BumpTriangleReach, true},
    {stepTexture, TexturedTriangleReach, true},
    {stepGouraudTexture, GouraudTextureTriangleReach, true},
    {stepDoubleTexture, DoubleTextureTriangleReach, true},
    {stepBumpTexture, BumpTextureReach, true},
    {stepGouraudLine, GouraudLineReach, false},
    {stepFlatFloatDepth, FlatFloatDepthTriangleReach, true},
    {stepEnvironmentLine, TexturedLineReach, false},
    {stepTextureLine, TexturedLineReach, false},
};
constexpr int FallBackMode = 2;

// The clear of what the last frame drew, rotation, the per-frame passes the
// mode's steps read and the projection, then every face in stored order. `around(f, draw)` draws face f by calling
// draw().
template <bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawFrame(Around&& around) {
    const RasterTarget target = wholeFrameTarget();
    clearDrawnFrame(target);
    transformObject();
    // An empty mesh draws nothing.
    if (engine.mesh.vertexCount == 0 || engine.mesh.faceCount == 0) return;

    // Mode 2's step stands in for any value outside the table.
    const ModeRoutine& mode = Modes[engine.view.renderMode < RenderModeCount ? int(engine.view.renderMode) : FallBackMode];
    const FaceStep step = mode.step;
    if (step == stepGouraud || step == stepGouraudTexture || step == stepGouraudLine)
        shadeVertices(engine.mesh.vertexCount);
    if (step == stepFlat || step == stepFlatFloatDepth) shadeFaces(engine.mesh.faceCount);
    if (step == stepEnvironment || step == stepEnvironmentLine) coordVertices(engine.mesh.vertexCount);
    projectVertices(engine.mesh.vertexCount, engine.view.projectionScale);
    noteDrawnVertices(engine.mesh.vertexCount, mode.reach);
    // Unless each face is watched, mode 0 draws its dots vertex by vertex.
    if (!FaceByFace && step == stepDots) return drawMeshDots(target, engine.mesh.vertexCount, engine.mesh.faceCount);
    const int faceCount = engine.mesh.faceCount;
    for (int j = 0; j < faceCount; ++j) {
        const Face face = engine.mesh.faces[j];
        ProjectedFace f;
        f.a = engine.passes.projectedVertices[face.a];
        f.b = engine.passes.projectedVertices[face.b];
        f.c = engine.passes.projectedVertices[face.c];
        f.face = j;
        around(f, [&] { step(target, f); });
    }
}

// A frame on several workers. Every row belongs to one worker (core/
// row_bands.h); every worker walks all faces in face order and draws its own
// rows, so every pixel sees the faces, their order and their values as on
// one thread. Before the faces, the workers share the per-frame passes: the
// clear by rows, the rotation, shading and projection by vertices (in ranges
// of 16, so every group of four or eight is the group it is on one thread),
// the face colours by faces, each pass waiting only where it reads another's
// output. Only the modes whose face loop is shared (ModeRoutine::shared) come
// here.
struct FrameWork {
    ClearPlan clear;
    const ModeRoutine* mode;
    int vertexCount, faceCount;
    float scale;
};

struct Range {
    int first, end;
};

// Worker w's part of 0 .. count-1 in whole ranges of 16.
Range share(int count, int worker, int workers) {
    const int per = ((count + workers - 1) / workers + 15) & ~15;
    const int first = worker * per < count ? worker * per : count;
    const int end = first + per < count ? first + per : count;
    return Range{first, end};
}

void frameJob(void* context, int worker) {
    const FrameWork& work = *static_cast<const FrameWork*>(context);
    const int workers = engine.threads.workers;
    const RasterTarget target = workerTarget(worker);
    clearRows(target, work.clear);
    const Range v = share(work.vertexCount, worker, workers);
    transformVertices(v.first, v.end);
    const bool empty = work.vertexCount == 0 || work.faceCount == 0;
    const FaceStep step = work.mode->step;
    if (!empty) {
        if (step == stepGouraud || step == stepGouraudTexture) shadeVertices(v.first, v.end);
        if (step == stepEnvironment) coordVertices(v.first, v.end);
        projectVertices(v.first, v.end, work.scale);
        engine.threads.boxes[worker] = boxOfVertices(v.first, v.end);
    }
    // The rotated normals of every face's corners, and every row cleared.
    syncWorkers();
    if (empty) return;
    if (step == stepFlat || step == stepFlatFloatDepth) {
        const Range f = share(work.faceCount, worker, workers);
        shadeFaces(f.first, f.end);
        syncWorkers();
    }
    // A face draws rows from its top corner's to one short of its bottom
    // corner's (every routine here does); one with none of this worker's
    // rows among them is passed over before its step gathers its corners.
    const Face* faces = engine.mesh.faces;
    const ProjectedCorner* corners = engine.passes.projectedVertices;
    for (int j = 0; j < work.faceCount; ++j) {
        const Face face = faces[j];
        const int ya = corners[face.a].y, yb = corners[face.b].y, yc = corners[face.c].y;
        const int top = ya < yb ? (ya < yc ? ya : yc) : (yb < yc ? yb : yc);
        const int bottom = ya > yb ? (ya > yc ? ya : yc) : (yb > yc ? yb : yc);
        if (!target.rows.anyRowIn(top, bottom)) continue;
        ProjectedFace f;
        f.a = corners[face.a];
        f.b = corners[face.b];
        f.c = corners[face.c];
        f.face = j;
        step(target, f);
    }
}

const ModeRoutine& currentMode() {
    return Modes[engine.view.renderMode < RenderModeCount ? int(engine.view.renderMode) : FallBackMode];
}

void drawFrameOnWorkers() {
    FrameWork work;
    work.clear = planClear();
    work.mode = &currentMode();
    work.vertexCount = engine.mesh.vertexCount;
    work.faceCount = engine.mesh.faceCount;
    work.scale = engine.view.projectionScale;
    runOnWorkers(frameJob, &work);
    if (work.vertexCount == 0 || work.faceCount == 0) return;
    VertexBox box = NoVertices;
    for (int w = 0; w < engine.threads.workers; ++w) box = joinBoxes(box, engine.threads.boxes[w]);
    noteDrawnRegion(regionOfBox(box, work.mode->reach));
}

}  // namespace

void renderFrame() {
    if (engine.threads.workers > 1 && currentMode().shared) return drawFrameOnWorkers();
    drawFrame<false>([](const ProjectedFace&, auto&& draw) { draw(); });
}

// Always on one thread: the observer sees the faces one after the other.
void renderFrameObserved(const FaceObserver& observer) {
    drawFrame<true>([&observer](const ProjectedFace& f, auto&& draw) {
        if (observer.before) observer.before(observer.context, f);
        draw();
        if (observer.after) observer.after(observer.context, f);
    });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
