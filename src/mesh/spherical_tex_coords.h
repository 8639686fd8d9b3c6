#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// u from the longitude about the y axis (128..384), v from the latitude (192..320).
void computeSphericalTexCoords();

}  // namespace vedrik::VEDRIK_FLAVOUR
