/*
 * Bakes one round spot per light into engine.maps.environment, centred where the light's x and y
 * direction falls on the map. Colours are set up once per light, then each texel keeps the
 * channel-wise maximum of the spots that reach it. The lights are read as they stand, so a later
 * change to them needs a new bake.
 */
#include <cmath>

#include "core/engine_state.h"
#include "lighting/channel_max.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/maps_changed.h"
#include "lighting/shade_lanes.h"
#include "lighting/shade_lanes.h"
#include "lighting/shade_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

void buildEnvironmentMap() {
    // The spot's slope, held as a float: the flat core reaches out to 256 * (1 - 1 / 1.05).
    const double slope = double(1.05f);
    ShadeLanes lanes[LightCount];
    for (int i = 0; i < LightCount; ++i) lanes[i] = shadeLanes(engine.lightSet.lights[i]);
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            int x = c - 256, y = r - 256;
            uint32_t colour = 0;
            for (int i = 0; i < LightCount; ++i) {
                const Light& light = engine.lightSet.lights[i];
                // Offset from the spot centre, rounded ties to even; z plays no part.
                double ox = std::nearbyint(x - 256.0 * light.direction.x);
                double oy = std::nearbyint(y - 256.0 * light.direction.y);
                if (ox < -256.0 || oy < -256.0 || ox > 256.0 || oy > 256.0) continue;
                double d = std::sqrt(ox * ox + oy * oy);
                double t = (256.0 - d) * slope / 256.0;
                if (!(t < 1.0)) t = 1.0;
                // The square range test lets corners through: at offset (200, 200) d is about 283
                // and t about -0.11. Raised to 0, the light still adds its ambient term.
                if (!(t > 0.0)) t = 0.0;
                colour = maxChannels(colour, shadeLight(t, lanes[i]));
            }
            engine.maps.environment[r * MapSize + c] = colour | 0xFF000000u;
        }
    }
    markMapsChanged();
}

}  // namespace vedrik::VEDRIK_FLAVOUR
