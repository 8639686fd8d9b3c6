#include "flavours/flavours.h"

namespace vedrik {

#if defined(__EMSCRIPTEN__)
// The WebAssembly build translates SSE2, SSE3 and SSE4.1 into WebAssembly
// SIMD, which every engine that loaded the module runs; it has no AVX.
bool flavourSupported(SimdFlavour flavour) { return flavour != SimdFlavour::AVX; }
#else
bool flavourSupported(SimdFlavour flavour) {
    __builtin_cpu_init();
    // GCC's check for AVX includes the operating system's saving of the AVX state.
#define VEDRIK_FLAVOUR_SUPPORTED(space, enumerator, name, option, feature, flag) \
    if (flavour == SimdFlavour::enumerator) return __builtin_cpu_supports(feature);
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_SUPPORTED)
#undef VEDRIK_FLAVOUR_SUPPORTED
    return false;
}
#endif

const char* flavourName(SimdFlavour flavour) { return flavourListName(flavour); }

}  // namespace vedrik
