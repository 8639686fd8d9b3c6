#include "flavours/flavours.h"

namespace vedrik {

#if defined(__EMSCRIPTEN__)
// The WebAssembly build translates SSE2, SSE3 and SSE4.1 into WebAssembly
// SIMD, which every engine that loaded the module runs; it has no AVX.
bool flavourSupported(SimdFlavour flavour) { return flavour != SimdFlavour::AVX; }
#else
bool flavourSupported(SimdFlavour flavour) {
    __builtin_cpu_init();
    switch (flavour) {
        case SimdFlavour::SSE2: return __builtin_cpu_supports("sse2");
        case SimdFlavour::SSE3: return __builtin_cpu_supports("sse3");
        case SimdFlavour::SSE41: return __builtin_cpu_supports("sse4.1");
        // GCC's check includes the operating system's saving of the AVX state.
        case SimdFlavour::AVX: return __builtin_cpu_supports("avx");
    }
    return false;
}
#endif

const char* flavourName(SimdFlavour flavour) {
    switch (flavour) {
        case SimdFlavour::SSE2: return "SSE2";
        case SimdFlavour::SSE3: return "SSE3";
        case SimdFlavour::SSE41: return "SSE4.1";
        case SimdFlavour::AVX: return "AVX";
    }
    return "?";
}

}  // namespace vedrik
