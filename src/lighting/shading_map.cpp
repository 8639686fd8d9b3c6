/*
 * Bakes engine.maps.shading, with x across the columns and y down the rows. Each texel becomes a
 * vector with negative z, whose dot product with a light's direction is that light's intensity.
 * The channel-wise maximum over the lights is stored, top byte 0.
 */
#include <cmath>

#include "core/engine_state.h"
#include "core/vector_ops.h"
#include "lighting/channel_max.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/maps_changed.h"
#include "lighting/shade_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

void buildShadingMap() {
    ShadeLanes lanes[LightCount];
    for (int i = 0; i < LightCount; ++i) lanes[i] = shadeLanes(engine.lightSet.lights[i]);
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            // A sphere facing the viewer inside the unit circle; beyond it the
            // vector grows longer than 1.
            double x = (c - 256) / 256.0, y = (r - 256) / 256.0;
            Float3 n{float(x), float(y), float(-std::sqrt(std::fabs(x * x + y * y - 1.0)))};
            uint32_t colour = 0;
            for (int i = 0; i < LightCount; ++i) {
                double t = dot(engine.lightSet.lights[i].direction, n);
                // Both bounds are exclusive: t of 1 or more adds nothing here, while
                // buildEnvironmentMap clamps it to 1.
                if (t > 0.0 && t < 1.0) colour = maxChannels(colour, shadeLight(t, lanes[i]));
            }
            engine.maps.shading[r * MapSize + c] = colour;
        }
    }
    markMapsChanged();
}

}  // namespace vedrik::VEDRIK_FLAVOUR
