#include "flavours/flavours.h"

namespace vedrik {

// Only addresses: no engine's code runs until its flavour is known to run here.
#define VEDRIK_FLAVOUR_ENGINE_ADDRESS(space, enumerator, name, option, feature, flag) &space::engineApi,
static constinit const EngineApi* const engines[] = {VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_ENGINE_ADDRESS)};
#undef VEDRIK_FLAVOUR_ENGINE_ADDRESS
constexpr int EngineCount = int(sizeof engines / sizeof engines[0]);

namespace {
const EngineApi* setUpIfSupported(const EngineApi* e) {
    if (e && flavourSupported(e->flavour)) e->setUp();
    return e;
}
}  // namespace

std::span<const EngineApi* const> allEngines() {
    for (const EngineApi* e : engines) setUpIfSupported(e);
    return engines;
}

const EngineApi& bestEngine() {
    for (int i = EngineCount - 1; i > 0; --i)
        if (flavourSupported(engines[i]->flavour)) return *setUpIfSupported(engines[i]);
    return *setUpIfSupported(engines[0]);
}

const EngineApi* engineByOption(std::string_view option) {
    // The program-name form, or the namespace's ("sse4.1" or "sse41").
#define VEDRIK_FLAVOUR_BY_OPTION(space, enumerator, name, option_, feature, flag) \
    if (option == option_ || option == #space) return setUpIfSupported(engines[int(SimdFlavour::enumerator)]);
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_BY_OPTION)
#undef VEDRIK_FLAVOUR_BY_OPTION
    return nullptr;
}

}  // namespace vedrik
