#pragma once
// The small Float3 operations used by the normals and the light maps.
#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

Float3 sub(Float3 a, Float3 b);      // each difference rounded to float
Float3 cross(Float3 a, Float3 b);    // each product and difference rounded to float
void normalise(Float3& v);           // length in double; zero stays (0, 0, 0)
double dot(Float3 a, Float3 b);      // a.x*b.x + (a.y*b.y + a.z*b.z), in double

}  // namespace vedrik::VEDRIK_FLAVOUR
