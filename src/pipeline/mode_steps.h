#pragma once
// The per-mode face steps the face loop calls, one face at a time, in the
// order of the modes (core/render_modes.h). Each gathers its mode's
// per-corner inputs from the mesh and the per-frame arrays and calls the
// mode's drawing routine with the maps it reads, drawing into `target`.
#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

void stepDots(const RasterTarget& target, const ProjectedFace& f);            // pipeline/draw_dots.cpp
void stepFlat(const RasterTarget& target, const ProjectedFace& f);            // face_steps_triangles.cpp
void stepGouraud(const RasterTarget& target, const ProjectedFace& f);         // face_steps_triangles.cpp
void stepEnvironment(const RasterTarget& target, const ProjectedFace& f);     // face_steps_triangles.cpp
void stepBump(const RasterTarget& target, const ProjectedFace& f);            // face_steps_multilayer.cpp
void stepTexture(const RasterTarget& target, const ProjectedFace& f);         // face_steps_triangles.cpp
void stepGouraudTexture(const RasterTarget& target, const ProjectedFace& f);  // face_steps_multilayer.cpp
void stepDoubleTexture(const RasterTarget& target, const ProjectedFace& f);   // face_steps_multilayer.cpp
void stepBumpTexture(const RasterTarget& target, const ProjectedFace& f);     // face_steps_multilayer.cpp
void stepGouraudLine(const RasterTarget& target, const ProjectedFace& f);     // face_steps_lines.cpp
void stepFlatFloatDepth(const RasterTarget& target, const ProjectedFace& f);  // face_steps_triangles.cpp
void stepEnvironmentLine(const RasterTarget& target, const ProjectedFace& f); // face_steps_lines.cpp
void stepTextureLine(const RasterTarget& target, const ProjectedFace& f);     // face_steps_lines.cpp

}  // namespace vedrik::VEDRIK_FLAVOUR
