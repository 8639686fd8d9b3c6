#include "pipeline/render_frame.h"

#include "core/engine_state.h"
#include "core/render_modes.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/height_slopes.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
#include "pipeline/drawn_region.h"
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
// mesh's counts and the view.
struct FrameWork {
    ClearPlan clear;
    const ModeRow* row;
    const ModeRoutine* routine;
    int vertexCount, faceCount;
    // The view the passes read.
    uint32_t frameCounter;
    bool builtInModel;
    float scale;
};

FrameWork planFrame() {
    FrameWork work;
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
    return work;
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

// Worker w's part of the frame, of `workers`. Every row belongs to one
// worker (core/row_bands.h); every worker walks all faces in face order and
// draws its own rows, so every pixel sees the faces, their order and their
// values as on one thread. Before the faces, the workers share the per-frame
// passes: the clear by rows, the rotation, the mode's vertex passes and the
// projection by vertices (in ranges of 16, so every group of four or eight
// is the group it is on one thread), the face colours by faces, each pass
// waiting only where it reads another's output.
//
// `Banded`: several workers, each owning bands of rows; otherwise the one
// worker owns every row, and the walk tests no face for its rows.
// `FaceByFace`: every face through the step, with `around(f, draw)` drawing
// face f by calling draw(), even where the mode draws its mesh in one call.
template <bool Banded, bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawPart(const FrameWork& work, int worker, int workers, Around&& around) {
    const RasterTarget target = Banded ? workerTarget(worker) : wholeFrameTarget();
    clearRows(target, work.clear);
    const Range v = share(work.vertexCount, worker, workers);
    transformVertices(v.first, v.end, work.frameCounter, work.builtInModel);
    // An empty mesh draws nothing.
    const bool empty = work.vertexCount == 0 || work.faceCount == 0;
    const uint8_t passes = work.row->passes;
    if (!empty) {
        if (passes & VertexShadesPass) shadeVertices(v.first, v.end);
        if (passes & VertexEnvCoordsPass) coordVertices(v.first, v.end);
        projectVertices(v.first, v.end, work.scale);
        engine.workers.boxes[worker] = boxOfVertices(v.first, v.end);
    }
    // The rotated normals of every face's corners, and every row cleared.
    if constexpr (Banded) syncWorkers();
    if (empty) return;
    if (passes & FaceShadesPass) {
        const Range f = share(work.faceCount, worker, workers);
        shadeFaces(f.first, f.end);
        if constexpr (Banded) syncWorkers();
    }
    const ModeRoutine& routine = *work.routine;
    if (!FaceByFace && routine.mesh) return routine.mesh(target, work.vertexCount, work.faceCount);
    const FaceStep step = routine.step;
    const Face* faces = engine.mesh.faces;
    const ProjectedCorner* corners = engine.passes.projectedVertices;
    for (int j = 0; j < work.faceCount; ++j) {
        const Face face = faces[j];
        if constexpr (Banded) {
            // A face draws rows from its top corner's to one short of its
            // bottom corner's (every routine drawn on several workers does);
            // one with none of this worker's rows among them is passed over
            // before its step gathers its corners.
            const int ya = corners[face.a].y, yb = corners[face.b].y, yc = corners[face.c].y;
            const int top = ya < yb ? (ya < yc ? ya : yc) : (yb < yc ? yb : yc);
            const int bottom = ya > yb ? (ya > yc ? ya : yc) : (yb > yc ? yb : yc);
            if (!target.rows.anyRowIn(top, bottom)) continue;
        }
        ProjectedFace f;
        f.a = corners[face.a];
        f.b = corners[face.b];
        f.c = corners[face.c];
        f.face = j;
        around(f, [&] { step(target, f); });
    }
}

auto drawFace = [](const ProjectedFace&, auto&& draw) { draw(); };

void bandedJob(void* context, int worker) {
    drawPart<true, false>(*static_cast<const FrameWork*>(context), worker, engine.workers.count, drawFace);
}

// The clear of what the last frame drew, the rotation, the passes the mode's
// step reads and the projection, then every face in stored order: on the
// workers where the mode's row says so, else on the caller alone;
// then the drawn region of the workers' boxes is noted for the next clear.
template <bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawFrame(Around&& around) {
    FrameWork work = planFrame();
    const bool banded = !FaceByFace && engine.workers.count > 1 && work.row->allWorkers;
    const int workers = banded ? engine.workers.count : 1;
    if (banded)
        runOnWorkers(bandedJob, &work);
    else
        drawPart<false, FaceByFace>(work, 0, 1, around);
    if (work.vertexCount == 0 || work.faceCount == 0) return;
    VertexBox box = NoVertices;
    for (int w = 0; w < workers; ++w) box = joinBoxes(box, engine.workers.boxes[w]);
    noteDrawnRegion(regionOfBox(box, work.routine->reach));
}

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
