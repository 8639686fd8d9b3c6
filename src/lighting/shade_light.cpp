#include <cmath>

#include "lighting/light_maps.h"

namespace vedrik::VEDRIK_FLAVOUR {

uint32_t shadeLight(double t, const Light& light) {
    // t^8 by three squarings, or t^64 by six for the sharp highlight.
    int squarings = light.sharpness == 255 ? 6 : 3;
    double p = t;
    for (int i = 0; i < squarings; ++i) p *= p;

    uint32_t packed = 0;
    for (int k = Blue; k <= Red; ++k) {
        double s = light.specular[k], d = light.diffuse[k], a = light.ambient[k];
        uint16_t sum = uint16_t(light.diffuse[k] + light.ambient[k] + light.specular[k]);
        double value = ((p * s + d * t) + a) * s / sum;
        // Ties to even under the default rounding mode.
        packed |= uint32_t(std::nearbyint(value)) << (8 * k);
    }
    return packed;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
