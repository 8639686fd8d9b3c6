#include "lighting/map_block.h"

namespace vedrik::VEDRIK_FLAVOUR {

MapBlock Maps;

namespace {
[[maybe_unused]] const bool mapsAdvised = adviseLargePages(&Maps, sizeof Maps);
}  // namespace

}  // namespace vedrik::VEDRIK_FLAVOUR
