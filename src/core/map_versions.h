#pragma once
// The numbers that tell one build of an engine's maps from every other, in
// the whole process: each engine's maps carry one (engine.maps.version), so
// that an engine taking another's state can skip a copy of maps it already
// holds (lighting/maps_changed.h gives the argument).
//
// Built once, without any flavour's instruction set, for all engines: the
// numbers must be unique across the four of them.
#include <cstdint>

namespace vedrik {

// The version of maps no build has numbered: their contents are unknown, so
// they are never taken for another engine's.
inline constexpr uint64_t UnnumberedMaps = 0;

// A number never given out before in this process, never UnnumberedMaps. Safe to
// call from any thread.
uint64_t newMapVersion();

}  // namespace vedrik
