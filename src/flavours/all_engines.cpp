/*
 * Keeps the four engines in rising order of instruction set and hands them out as a list, by
 * capability or by option name. Nothing records earlier requests, so an engine asked for twice has
 * setUp run twice.
 */
#include "flavours/flavours.h"

namespace vedrik {

// Only addresses: no engine's code runs until its flavour is known to run here.
static constinit const EngineApi* const engines[] = {&sse2::engineApi, &sse3::engineApi, &sse41::engineApi,
                                                     &avx::engineApi};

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
    // With SSE4.1 but no AVX, index 3 fails its test and index 2 is returned. SSE2 needs none,
    // being part of x86-64.
    for (int i = 3; i > 0; --i)
        if (flavourSupported(engines[i]->flavour)) return *setUpIfSupported(engines[i]);
    return *setUpIfSupported(engines[0]);
}

const EngineApi* engineByOption(std::string_view option) {
    if (option == "sse2") return setUpIfSupported(engines[0]);
    if (option == "sse3") return setUpIfSupported(engines[1]);
    if (option == "sse4.1" || option == "sse41") return setUpIfSupported(engines[2]);
    if (option == "avx") return setUpIfSupported(engines[3]);
    return nullptr;
}

}  // namespace vedrik
