#include "core/engine_state.h"

#include "lighting/light_set.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Every part named, so that the compiler can tell none was forgotten.
constinit EngineState engine{.modelBuffer = {},
                             .mesh = {},
                             .faceUseCount = {},
                             .meshBeforeReplace = {},
                             .view = {},
                             .lightSet = initialLightSet(),
                             .rng = {},
                             .maps = {},
                             .derived = {},
                             .passes = {},
                             .clear = {},
                             .workers = {},
                             .surfaces = {}};

}  // namespace vedrik::VEDRIK_FLAVOUR
