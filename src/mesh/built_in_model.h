#pragma once
// The small object built into the program: 76 vertices, 108 faces.
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

void loadBuiltInModel();

}  // namespace vedrik::VEDRIK_FLAVOUR
