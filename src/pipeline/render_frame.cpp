#include "pipeline/render_frame.h"

#include "mesh/mesh_state.h"
#include "pipeline/clear_frame.h"
#include "pipeline/draw_dots.h"
#include "pipeline/drawn_region.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/project_vertices.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "pipeline/vertex_shades.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

using FaceStep = void (*)(const ProjectedFace&);

// In the order of RenderMode.
constexpr FaceStep ModeSteps[RenderModeCount] = {
    stepDots,           stepFlat,        stepGouraud,         stepEnvironment,    stepBump,
    stepTexture,        stepGouraudTexture, stepDoubleTexture, stepBumpTexture,   stepGouraudLine,
    stepFlatFloatDepth, stepEnvironmentLine, stepTextureLine,
};

// The clear of what the last frame drew, rotation, the per-frame passes the
// mode's steps read and the projection, then every face in stored order. `around(f, draw)` draws face f by calling
// draw().
template <bool FaceByFace, class Around>
[[gnu::always_inline]] inline void drawFrame(Around&& around) {
    clearDrawnFrame();
    transformObject();
    // An empty mesh draws nothing.
    if (mesh.vertexCount == 0 || mesh.faceCount == 0) return;

    // Mode 2's step stands in for any value outside the table.
    const FaceStep step = view.renderMode < RenderModeCount ? ModeSteps[view.renderMode] : stepGouraud;
    if (step == stepGouraud || step == stepGouraudTexture || step == stepGouraudLine)
        shadeVertices(mesh.vertexCount);
    if (step == stepFlat || step == stepFlatFloatDepth) shadeFaces(mesh.faceCount);
    if (step == stepEnvironment || step == stepEnvironmentLine) coordVertices(mesh.vertexCount);
    projectVertices(mesh.vertexCount, view.projectionScale);
    noteDrawnVertices(mesh.vertexCount);
    // Unless each face is watched, mode 0 draws its dots vertex by vertex.
    if (!FaceByFace && step == stepDots) return drawMeshDots(mesh.vertexCount, mesh.faceCount);
    const int faceCount = mesh.faceCount;
    for (int j = 0; j < faceCount; ++j) {
        const Face face = mesh.faces[j];
        ProjectedFace f;
        f.a = ProjectedVertices[face.a];
        f.b = ProjectedVertices[face.b];
        f.c = ProjectedVertices[face.c];
        f.face = j;
        around(f, [&] { step(f); });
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
