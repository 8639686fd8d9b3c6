#pragma once
// The per-mode face steps the face loop calls, one face at a time. Each
// derives its mode's per-corner inputs from the mesh and the maps and calls
// the mode's drawing routine.
#include "core/projected_face.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

void stepDots(const ProjectedFace& f);              // 0   pipeline/draw_dots.cpp
void stepFlat(const ProjectedFace& f);              // 1   raster
void stepGouraud(const ProjectedFace& f);           // 2   raster; also the fall-back
void stepEnvironment(const ProjectedFace& f);       // 3   raster
void stepBump(const ProjectedFace& f);              // 4   multilayer
void stepTexture(const ProjectedFace& f);           // 5   raster
void stepGouraudTexture(const ProjectedFace& f);    // 6   multilayer
void stepDoubleTexture(const ProjectedFace& f);     // 7   multilayer
void stepBumpTexture(const ProjectedFace& f);       // 8   multilayer
void stepGouraudLine(const ProjectedFace& f);       // 9   raster
void stepFlatFloatDepth(const ProjectedFace& f);    // 10  raster
void stepEnvironmentLine(const ProjectedFace& f);   // 11  raster
void stepTextureLine(const ProjectedFace& f);       // 12  raster

}  // namespace vedrik::VEDRIK_FLAVOUR
