#pragma once
// The version of this engine's maps (engine.maps.version), which lets an
// engine taking another's state (engine/take_over.cpp) leave out the copy of
// maps equal to its own.
//
// Every write to the maps is followed by markMapsChanged before anything
// compares versions: the map builders call it at their end, the copies of
// another engine's maps take that engine's number instead, and tests and tools
// that write the maps directly call it after the writes. Then two engines
// with the same version hold the same maps bit for bit. Each number n other
// than UnnumberedMaps was given out once, to one engine right after it wrote its
// maps; call what they held then M(n). An engine's maps can come to hold n
// only in two ways: by that build, so they are M(n), or by a copy of maps
// that held n, bit for bit, which by the same argument were M(n); and any
// later write gives them a new number. UnnumberedMaps (never built, or
// written by code that did not say so) proves nothing and is always copied.
#include "core/engine_state.h"
#include "core/map_versions.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Gives the maps a number of their own, after any write to them.
inline void markMapsChanged() { engine.maps.version = newMapVersion(); }

}  // namespace vedrik::VEDRIK_FLAVOUR
