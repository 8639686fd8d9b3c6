// The WebAssembly build has no AVX engine (WebAssembly SIMD has no 256-bit
// lanes): its table names the flavour and holds no functions, so that the
// list of engines keeps its four places. flavourSupported says no to it, and
// nothing calls into it.
#include "engine/engine_api.h"

namespace vedrik::avx {

constinit EngineApi engineApi{.flavour = SimdFlavour::AVX, .name = "AVX"};

}  // namespace vedrik::avx
