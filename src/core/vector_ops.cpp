#include "core/vector_ops.h"

#include <cmath>

namespace vedrik::VEDRIK_FLAVOUR {

Float3 sub(Float3 a, Float3 b) { return Float3{a.x - b.x, a.y - b.y, a.z - b.z}; }

Float3 cross(Float3 a, Float3 b) {
    // Each product is rounded to float before the difference (the build never
    // contracts a*b - c*d into a fused multiply-add).
    float yz = a.y * b.z, zy = a.z * b.y;
    float zx = a.z * b.x, xz = a.x * b.z;
    float xy = a.x * b.y, yx = a.y * b.x;
    return Float3{yz - zy, zx - xz, xy - yx};
}

void normalise(Float3& v) {
    double x = v.x, y = v.y, z = v.z;
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        // A zero vector stays zero, with positive zeros.
        v = Float3{0.0f, 0.0f, 0.0f};
        return;
    }
    v = Float3{float(x / length), float(y / length), float(z / length)};
}

double dot(Float3 a, Float3 b) {
    return double(a.x) * b.x + (double(a.y) * b.y + double(a.z) * b.z);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
