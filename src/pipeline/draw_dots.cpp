#include "pipeline/draw_dots.h"

#include <cstdint>

#include "core/engine_state.h"
#include "pipeline/mode_steps.h"
#include "pipeline/project_vertices.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

constexpr uint32_t DotColour = 0xFFFFFFFFu;

// Column 0 and row 0 are outside too.
bool insideFrame(const ProjectedCorner& c) {
    return c.y > 0 && c.y < FrameHeight && c.x > 0 && c.x < FrameWidth;
}

bool drawDot(const RasterTarget& target, const ProjectedCorner& c) {
    if (!insideFrame(c)) return false;
    target.frame[c.y * FrameWidth + c.x] = DotColour;
    return true;
}

}  // namespace

void drawDots(const RasterTarget& target, const ProjectedFace& f) {
    if (drawDot(target, f.a) && drawDot(target, f.b)) drawDot(target, f.c);
}

void stepDots(const RasterTarget& target, const ProjectedFace& f) { drawDots(target, f); }

void drawMeshDots(const RasterTarget& target, int vertexCount, int faceCount) {
    if (vertexCount > MaxVertices) vertexCount = MaxVertices;
    for (int v = 0; v < vertexCount; ++v) {
        engine.passes.vertexInside[v] = insideFrame(engine.passes.projectedVertices[v]);
        engine.passes.vertexReached[v] = 0;
    }
    // A face's dots reach a always, b after an inside a, c after inside a
    // and b; a vertex reached but outside gets no dot. drawDots draws a
    // corner exactly when it and the corners before it are inside, so the
    // vertices reached and inside are exactly those it dots, face by face.
    for (int j = 0; j < faceCount; ++j) {
        const Face f = engine.mesh.faces[j];
        const uint8_t insideA = engine.passes.vertexInside[f.a];
        engine.passes.vertexReached[f.a] = 1;
        engine.passes.vertexReached[f.b] |= insideA;
        engine.passes.vertexReached[f.c] |= insideA & engine.passes.vertexInside[f.b];
    }
    for (int v = 0; v < vertexCount; ++v) {
        if (!(engine.passes.vertexReached[v] & engine.passes.vertexInside[v])) continue;
        const ProjectedCorner& c = engine.passes.projectedVertices[v];
        target.frame[c.y * FrameWidth + c.x] = DotColour;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
