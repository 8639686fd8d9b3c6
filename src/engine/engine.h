#pragma once
// The engine's operations as the shell and the tools use them: the start-up
// sequence after the model file is read, the frame step, and the key commands
// that change engine state.
#include <cstdint>

#include "core/surface_arrays.h"
#include "flavour.h"
#include "mesh/extract_result.h"

namespace vedrik {
struct EngineApi;
}

namespace vedrik::VEDRIK_FLAVOUR {

// Places the surfaces and maps, marks their large pages and completes
// engineApi (engine/engine_api.h); once only, later calls return at once.
// Every function below that touches a surface or map needs it done first;
// resetEngine, and so both start-up functions, do it themselves.
void setUpEngine();
// Points engineApi's surface pointers (frameBuffer, depthBuffer and their
// writable twins) at the arrays engine.surfaces holds; after every change of
// those.
void publishSurfaces();

// Back to the state at program start: view defaults, initial lights,
// generator state 0, empty mesh, no model buffer, both surfaces zeroed. The
// maps are left as they are: the start-up functions rebuild them all.
void resetEngine();

// The start-up on the model file's bytes, which must stay alive for the whole
// run (F2 extracts from them again): resetEngine, the start-up projection
// scale, the mesh extracted from the bytes, checked and completed
// (completeModel), then the lights normalised and the maps built. The bytes
// must start with the 3DS signature; an unusable model is reported and the
// engine is left with an empty mesh that draws nothing.
ExtractResult startEngine(const uint8_t* bytes, uint32_t size);
// The same start-up with the built-in object shown (builtInModel on).
void startEngineBuiltIn();

// centreAndScale, face normals, vertex normals, spherical texture coordinates.
void completeModel();

// One frame of the frame loop: renderFrame, then frameCounter advances.
void renderAndAdvance();

// Key commands.
void nextMode();                         // Space
void newRandomLights();                  // Tab, seeded from the clock
void newRandomLightsSeeded(uint16_t s);  // Tab with the generator seeded by s
void toggleTrail();                      // F1
ExtractResult toggleBuiltInModel();      // F2; reports an unusable file model
void zoomIn();                           // F3
void zoomOut();                          // F4

// Another model while running (O, a dropped file): the bytes become the
// model buffer and the mesh is made from them as startEngine makes it, the
// store zeroed first, with builtInModel off; the view, lights, generator and
// maps stay. The bytes must stay alive while they are the model buffer. On
// any failure the model buffer, builtInModel and the whole mesh store keep
// their values from before the call, bit for bit, and the extraction's result
// is returned.
ExtractResult replaceModel(const uint8_t* bytes, uint32_t size);

// State taken in from outside (engine/adopt_state.cpp). adoptState makes this
// engine's state that of `from`, another flavour's engine, both set up: the
// model buffer (the same bytes), the whole mesh store, view, lights,
// generator, the four maps and both surfaces with the record of what they
// hold (so the next clear covers what the donor's would); the worker count
// stays. loadSurfaces copies FramePixels colours and depths into the
// surfaces and forgets the drawn region, so the next frame clears the whole
// frame.
void adoptState(const EngineApi& from);
void loadSurfaces(const uint32_t* frame, const uint32_t* depth);

// A flavour switch (engine/take_over.cpp): what adoptState takes, but the maps
// copied only when their versions differ (lighting/maps_changed.h) and the
// surfaces traded with `from`'s through its tradeSurfaces: this engine ends
// with `from`'s arrays and their record, `from` with this engine's arrays,
// cleared whole at its next frame. tradeSurfaces is the half `from` runs:
// it hands over its arrays and takes `incoming` in their place.
void takeOver(const EngineApi& from);
SurfaceArrays tradeSurfaces(SurfaceArrays incoming);

}  // namespace vedrik::VEDRIK_FLAVOUR
