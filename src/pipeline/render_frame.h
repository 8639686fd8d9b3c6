#pragma once
#include "core/mesh_types.h"
#include "core/projected_face.h"
#include "flavour.h"
#include "pipeline/project_vertices.h"

namespace vedrik::VEDRIK_FLAVOUR {

// clearFrame, transformObject, then every face through the current mode's step
// (the dots draw the same frame vertex by vertex, see drawMeshDots).
void renderFrame();
// The same frame, with `observer` called around the drawing of every face
// (for tools that measure what each face does; renderFrame does not pay for it).
void renderFrameObserved(const FaceObserver& observer);

}  // namespace vedrik::VEDRIK_FLAVOUR
