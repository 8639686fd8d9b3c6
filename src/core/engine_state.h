#pragma once
// Everything one flavour's engine keeps between calls, in one object,
// grouped by who writes each part and when:
//
//   start-up     the model file, the mesh's geometry, the maps
//   key command  the view, the lights and the generator, between frames; F2
//                (the model) and Tab (the lights) also redo start-up parts
//   frame pass   the per-frame arrays, each filled by one pass over vertices
//                or faces before the face loop reads it
//   face loop    the two surfaces, each row written only by the worker that
//                took its chunk (core/row_chunk.h)
//
// Everything else a frame reads is constant while it is drawn. The object is
// constant-initialised: nothing of a flavour may run before the processor
// check, so it has no constructor to run.
#include <cstdint>

#include "core/clear_record.h"
#include "core/env_coord.h"
#include "core/light_types.h"
#include "core/map_versions.h"
#include "core/mesh_store.h"
#include "core/placed_array.h"
#include "core/projected_face.h"
#include "core/rng16.h"
#include "core/row_chunk.h"
#include "core/surface_layout.h"
#include "core/view_state.h"
#include "flavour.h"

namespace vedrik {

// The columns and rows of a set of projected corners, before any reach; empty
// (left > right) for no corners.
struct VertexBox {
    int left, top, right, bottom;
};
inline constexpr VertexBox NoVertices{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};

}  // namespace vedrik

namespace vedrik::VEDRIK_FLAVOUR {

// The 512 x 512 maps. Built at start-up; the shading and environment maps are
// built again by Tab from the new lights. Whatever writes them marks them
// changed (lighting/maps_changed.h).
struct LightMaps {
    // Colours by rotated normal, at its EnvCoord.
    alignas(64) uint32_t shading[MapTexels];
    // MapTexels texels each in the map block (lighting/map_block.h); null
    // until the engine is set up.
    PlacedArray<uint32_t, MapTexels> environment;
    PlacedArray<uint32_t, MapTexels> stripes;
    // Smoothed noise, the bump height of the two bump modes.
    alignas(64) uint8_t height[MapTexels];
    // The number of the build these four maps hold (core/map_versions.h),
    // renewed by every write to them (lighting/maps_changed.h) and carried by
    // a copy of them.
    uint64_t version = UnnumberedMaps;
};

// Tables worked out from the maps, each kept with the version of the maps it
// was worked out from (core/map_versions.h) and worked out again before a
// frame that reads it when the maps' version differs
// (multilayer/height_slopes.h).
struct DerivedMaps {
    // Per height-map texel i, the two slopes of the bump lookup: in the low
    // 16 bits H[i - 1] - H[i + 1], in the high 16 bits H[i - 512] - H[i + 512],
    // each signed, the neighbours' indices wrapped over the whole map.
    alignas(64) uint32_t heightSlopes[MapTexels];
    // The maps' version heightSlopes was worked out from; UnnumberedMaps
    // until it is.
    uint64_t slopesVersion = UnnumberedMaps;
};

// Filled by the passes of each frame, before its face loop reads them; a pass
// runs only for the modes whose row (core/render_modes.h) names it.
struct FramePasses {
    // projectVertices: mesh.transformedVertices[i] projected with the frame's
    // projectionScale (its argument); every mode.
    alignas(16) ProjectedCorner projectedVertices[MaxVertices];
    // shadeVertices (VertexShadesPass): maps.shading at the EnvCoord of
    // mesh.transformedNormals[i].
    uint32_t vertexShades[MaxVertices];
    // coordVertices (VertexEnvCoordsPass): the EnvCoord of
    // mesh.transformedNormals[i].
    EnvCoord vertexEnvCoords[MaxVertices];
    // shadeFaces (FaceShadesPass): flatFaceColour, from maps.shading, of the
    // mesh.transformedNormals of mesh.faces[j]'s corners.
    uint32_t faceShades[MaxFaces];
    // drawMeshDots, the dots drawn for the whole mesh at once: per vertex,
    // strictly inside the frame; reached by some face's dots.
    uint8_t vertexInside[MaxVertices];
    uint8_t vertexReached[MaxVertices];
};

// The frame buffer and the depth buffer, in their large-page block
// (pipeline/surfaces.h); null until the engine is set up.
struct Surfaces {
    // Pixel y * 1200 + x, 0xAARRGGBB little-endian. 64-byte aligned, so every
    // group of four (or eight) pixels starting at a multiple of 4 (8) is
    // aligned.
    PlacedArray<uint32_t, FramePixels> frame;
    // Same indexing; in the mode's DepthFormat (core/render_modes.h). Smaller
    // is nearer.
    PlacedArray<uint32_t, FramePixels> depth;
};

// How the frame is shared among the workers (pipeline/workers.h): set with
// their count, between frames. Each worker writes its own box during a frame.
struct FrameWorkers {
    int count = 1;
    // 0: the rows cut into chunks that follow the work; 1 .. FrameHeight:
    // chunks of that many rows (pipeline/chunk_layout.h).
    int chunkRows = 0;
    // Each worker's box of the vertices it projected, joined after the frame.
    VertexBox boxes[MaxWorkers] = {};
    // The last frame on several workers: how many chunks its rows were cut
    // into, and how many of them each worker took.
    int chunkCount = 0;
    int chunksTaken[MaxWorkers] = {};
};

struct EngineState {
    // Start-up: the model file as read, never changed; F2 extracts from it again.
    ModelBuffer modelBuffer;
    // Start-up and F2: the object's geometry, normals and texture
    // coordinates. transformedVertices and transformedNormals are a frame
    // pass of their own (transformVertices), the first of every frame, which
    // reads view.frameCounter and view.builtInModel as its arguments.
    MeshStore mesh;
    // Start-up scratch of computeVertexNormals: the faces that use each vertex.
    uint16_t faceUseCount[MaxVertices];
    // Scratch of replaceModel: a copy of the mesh store taken before the
    // other model is extracted, copied back when that model cannot be shown.
    MeshStore meshBeforeReplace;

    // Key commands, between frames; frameCounter advances after each frame.
    // A frame reads all of it: renderMode picks the mode's rows
    // (core/render_modes.h), trailEffect the clear, the rest the passes.
    ViewState view;
    LightSet lightSet;
    Rng16 rng;

    LightMaps maps;
    DerivedMaps derived;
    FramePasses passes;
    ClearRecord clear;
    FrameWorkers workers;
    Surfaces surfaces;
};

// This flavour's engine.
extern constinit EngineState engine;

}  // namespace vedrik::VEDRIK_FLAVOUR
