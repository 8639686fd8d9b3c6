#include "pipeline/render_frame.h"

#include <emmintrin.h>

#include <cstdint>

#include "mesh/mesh_state.h"
#include "pipeline/clear_frame.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "pipeline/vertex_shades.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

constexpr double ColumnOffset = 600.0;
constexpr double RowOffset = 337.0;
constexpr double DepthOffset = 1000.0;

// Rounds to the nearest integer, ties to even (the default rounding mode);
// anything outside the 16-bit range, NaN included, becomes -32768.
int16_t toInt16(double v) {
    const int32_t r = _mm_cvtsd_si32(_mm_set_sd(v));  // 0x80000000 when out of int32 range
    return (r >= -32768 && r <= 32767) ? int16_t(r) : int16_t(-32768);
}

using FaceStep = void (*)(const ProjectedFace&);

// In the order of RenderMode.
constexpr FaceStep ModeSteps[RenderModeCount] = {
    stepDots,           stepFlat,        stepGouraud,         stepEnvironment,    stepBump,
    stepTexture,        stepGouraudTexture, stepDoubleTexture, stepBumpTexture,   stepGouraudLine,
    stepFlatFloatDepth, stepEnvironmentLine, stepTextureLine,
};

// The projection of one corner, inlined into the face loop.
[[gnu::always_inline]] inline ProjectedCorner project(Float3 t, float s, uint16_t vertex) {
    // Products of two floats are exact in double; each sum is rounded once.
    const double sd = s;
    const double column = double(t.x) * sd + ColumnOffset;
    const double row = double(t.y) * sd + RowOffset;
    const double depth = double(t.z) * sd + DepthOffset;
    ProjectedCorner c;
    c.x = toInt16(column);
    c.y = toInt16(row);
    c.packed = packXY(c.x, c.y);
    c.depth = toInt16(depth);
    c.depthF = float(depth);
    c.vertex = vertex;
    return c;
}

}  // namespace

ProjectedCorner projectCorner(Float3 t, float s, uint16_t vertex) { return project(t, s, vertex); }

namespace {

// Rotation, the per-frame passes the mode's steps read, then every face in
// stored order, each projecting its own three corners. `around(f, draw)`
// draws face f by calling draw().
template <class Around>
[[gnu::always_inline]] inline void drawFrame(Around&& around) {
    clearFrame();
    transformObject();
    // An empty mesh draws nothing.
    if (mesh.vertexCount == 0 || mesh.faceCount == 0) return;

    // Mode 2's step stands in for any value outside the table.
    const FaceStep step = view.renderMode < RenderModeCount ? ModeSteps[view.renderMode] : stepGouraud;
    if (step == stepGouraud || step == stepGouraudTexture || step == stepGouraudLine)
        shadeVertices(mesh.vertexCount);
    if (step == stepFlat || step == stepFlatFloatDepth) shadeFaces(mesh.faceCount);
    if (step == stepEnvironment || step == stepEnvironmentLine) coordVertices(mesh.vertexCount);
    const float s = view.projectionScale;
    const Float3* t = mesh.transformedVertices;
    const int faceCount = mesh.faceCount;
    for (int j = 0; j < faceCount; ++j) {
        const Face face = mesh.faces[j];
        ProjectedFace f;
        f.a = project(t[face.a], s, face.a);
        f.b = project(t[face.b], s, face.b);
        f.c = project(t[face.c], s, face.c);
        f.face = j;
        around(f, [&] { step(f); });
    }
}

}  // namespace

void renderFrame() {
    drawFrame([](const ProjectedFace&, auto&& draw) { draw(); });
}

void renderFrameObserved(const FaceObserver& observer) {
    drawFrame([&observer](const ProjectedFace& f, auto&& draw) {
        if (observer.before) observer.before(observer.context, f);
        draw();
        if (observer.after) observer.after(observer.context, f);
    });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
