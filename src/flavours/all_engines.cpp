#include "flavours/flavours.h"

namespace vedrik {

static const EngineApi* const engines[] = {&sse2::engineApi, &sse3::engineApi, &sse41::engineApi,
                                           &avx::engineApi};

std::span<const EngineApi* const> allEngines() { return engines; }

const EngineApi& bestEngine() {
    for (int i = 3; i > 0; --i)
        if (flavourSupported(engines[i]->flavour)) return *engines[i];
    return *engines[0];
}

const EngineApi* engineByOption(std::string_view option) {
    if (option == "sse2") return engines[0];
    if (option == "sse3") return engines[1];
    if (option == "sse4.1" || option == "sse41") return engines[2];
    if (option == "avx") return engines[3];
    return nullptr;
}

}  // namespace vedrik
