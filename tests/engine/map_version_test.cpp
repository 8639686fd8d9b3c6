// Every write path of the maps gives them a version never seen before, so an
// engine taking another's state never takes equal numbers for equal maps
// when they are not (lighting/maps_changed.h): the builders of start-up and
// Tab, and the fixture that paints maps of its own.
#include <functional>
#include <set>

#include "core/engine_state.h"
#include "core/map_versions.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "support/mode_scene.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

using FLAVOURED(MapVersion) = ModeScene;

TEST_F(FLAVOURED(MapVersion), EveryWriterTakesANewNumber) {
    const uint16_t rng = engine.rng.state;
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"buildShadingMap", buildShadingMap},
        {"buildEnvironmentMap", buildEnvironmentMap},
        {"buildStripeTexture", buildStripeTexture},
        {"fillHeightNoise", fillHeightNoise},
        {"smoothHeightMap", smoothHeightMap},
        {"the scene's painted maps", [] { paintMaps(AddressedTexels); }},
    };
    std::set<uint64_t> seen{engine.maps.version, UnnumberedMaps};
    for (const auto& [name, write] : writers) {
        write();
        EXPECT_TRUE(seen.insert(engine.maps.version).second) << name;
    }
    engine.rng.state = rng;
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
