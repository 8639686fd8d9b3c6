#include "flavours/flavours.h"

namespace vedrik {

bool flavourSupported(SimdFlavour flavour) {
    __builtin_cpu_init();
    // GCC's check for AVX includes the operating system's saving of the AVX state.
#define VEDRIK_FLAVOUR_SUPPORTED(space, enumerator, name, option, feature, flag) \
    if (flavour == SimdFlavour::enumerator) return __builtin_cpu_supports(feature);
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_SUPPORTED)
#undef VEDRIK_FLAVOUR_SUPPORTED
    return false;
}

const char* flavourName(SimdFlavour flavour) { return flavourListName(flavour); }

}  // namespace vedrik
