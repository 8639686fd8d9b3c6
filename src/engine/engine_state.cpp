#include "core/engine_state.h"

#include "lighting/light_set.h"

namespace vedrik::VEDRIK_FLAVOUR {

constinit EngineState engine{.lightSet = initialLightSet()};

}  // namespace vedrik::VEDRIK_FLAVOUR
