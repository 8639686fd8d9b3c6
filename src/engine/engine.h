#pragma once
// The engine's operations as the shell and the tools use them: the start-up
// sequence after the model file is read, the frame step, and the key commands
// that change engine state.
#include <cstdint>

#include "flavour.h"
#include "mesh/extract_result.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Places the surfaces and maps, marks their large pages and completes
// engineApi (engine/engine_api.h); once only, later calls return at once.
// Every function below that touches a surface or map needs it done first;
// resetEngine, and so both start-up functions, do it themselves.
void setUpEngine();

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

}  // namespace vedrik::VEDRIK_FLAVOUR
