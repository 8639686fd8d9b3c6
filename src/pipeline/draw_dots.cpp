#include "pipeline/draw_dots.h"

#include <cstdint>

#include "mesh/mesh_state.h"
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

bool drawDot(const ProjectedCorner& c) {
    if (!insideFrame(c)) return false;
    FrameBuffer[c.y * FrameWidth + c.x] = DotColour;
    return true;
}

// Per vertex: strictly inside the frame; reached by some face's dots.
uint8_t VertexInside[MaxVertices];
uint8_t VertexReached[MaxVertices];

}  // namespace

void drawDots(const ProjectedFace& f) {
    if (drawDot(f.a) && drawDot(f.b)) drawDot(f.c);
}

void stepDots(const ProjectedFace& f) { drawDots(f); }

void drawMeshDots(int vertexCount, int faceCount) {
    if (vertexCount > MaxVertices) vertexCount = MaxVertices;
    for (int v = 0; v < vertexCount; ++v) {
        VertexInside[v] = insideFrame(ProjectedVertices[v]);
        VertexReached[v] = 0;
    }
    // A face's dots reach a always, b after an inside a, c after inside a
    // and b; a vertex reached but outside gets no dot. drawDots draws a
    // corner exactly when it and the corners before it are inside, so the
    // vertices reached and inside are exactly those it dots, face by face.
    for (int j = 0; j < faceCount; ++j) {
        const Face f = mesh.faces[j];
        const uint8_t insideA = VertexInside[f.a];
        VertexReached[f.a] = 1;
        VertexReached[f.b] |= insideA;
        VertexReached[f.c] |= insideA & VertexInside[f.b];
    }
    for (int v = 0; v < vertexCount; ++v) {
        if (!(VertexReached[v] & VertexInside[v])) continue;
        const ProjectedCorner& c = ProjectedVertices[v];
        FrameBuffer[c.y * FrameWidth + c.x] = DotColour;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
