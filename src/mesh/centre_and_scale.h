#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Centres the bounding box on the origin and scales the largest half-extent to 1.
void centreAndScale();

}  // namespace vedrik::VEDRIK_FLAVOUR
