#include "pipeline/render_frame.h"

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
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
struct ModeRoutine {
    FaceStep step;
    DrawReach reach;
};

// In the order of RenderMode.
constexpr ModeRoutine Modes[RenderModeCount] = {
    {stepDots, DotsReach},
    {stepFlat, FlatTriangleReach},
    {stepGouraud, GouraudTriangleReach},
    {stepEnvironment, TexturedTriangleReach},
    {stepBump, BumpTriangleReach},
    {stepTexture, TexturedTriangleReach},
    {stepGouraudTexture, GouraudTextureTriangleReach},
    {stepDoubleTexture, DoubleTextureTriangleReach},
    {stepBumpTexture, BumpTextureReach},
    {stepGouraudLine, GouraudLineReach},
    {stepFlatFloatDepth, FlatFloatDepthTriangleReach},
    {stepEnvironmentLine, TexturedLineReach},
    {stepTextureLine, TexturedLineReach},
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

}  // namespace

void renderFrame() {
    drawFrame<false>([](const ProjectedFace&, auto&& draw) { draw(); });
}

void renderFrameObserved(const FaceObserver& observer) {
    drawFrame<true>([&observer](const ProjectedFace& f, auto&& draw) {
        if (observer.before) observer.before(observer.context, f);
        draw();
        if (observer.after) observer.after(observer.context, f);
    });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
