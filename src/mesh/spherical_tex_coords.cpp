#include "mesh/spherical_tex_coords.h"

#include <cmath>
#include <numbers>

#include "core/engine_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

void computeSphericalTexCoords() {
    constexpr double pi = std::numbers::pi;
    for (int i = 0; i < engine.mesh.vertexCount; ++i) {
        const double x = engine.mesh.vertices[i].x, y = engine.mesh.vertices[i].y, z = engine.mesh.vertices[i].z;
        // Longitude about the y axis; the sign of a zero x decides between
        // 384 and 128 on the -z half-plane.
        const double a = std::atan2(x, z);
        // Latitude against the whole distance from the centre, so |b| <= pi/4.
        const double b = std::atan2(y, std::sqrt(x * x + y * y + z * z));
        const double u = 256.0 + 256.0 * a / (2.0 * pi);
        const double v = 256.0 + 256.0 * b / pi;
        // Default rounding mode: nearest, ties to even.
        engine.mesh.texCoords[i] = TexCoord{int16_t(std::nearbyint(u)), int16_t(std::nearbyint(v))};
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
