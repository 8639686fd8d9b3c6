# The engine is compiled once per SIMD flavour. Each build of a source gets only
# its own instruction-set flag and its own namespace (vedrik::sse2, ::sse3,
# ::sse41, ::avx), so one binary can link all four and compare them.
set(VEDRIK_FLAVOURS sse2 sse3 sse41 avx)
set(VEDRIK_FLAG_sse2  -msse2)
set(VEDRIK_FLAG_sse3  -msse3)
set(VEDRIK_FLAG_sse41 -msse4.1)
set(VEDRIK_FLAG_avx   -mavx)
set(VEDRIK_NAME_sse2  "SSE2")
set(VEDRIK_NAME_sse3  "SSE3")
set(VEDRIK_NAME_sse41 "SSE4.1")
set(VEDRIK_NAME_avx   "AVX")
set(VEDRIK_LEVEL_sse2  0)
set(VEDRIK_LEVEL_sse3  1)
set(VEDRIK_LEVEL_sse41 2)
set(VEDRIK_LEVEL_avx   3)
# The flavour's enumerator of SimdFlavour (engine/engine_api.h), for code built
# without the flavour's instruction set that needs it as a constant.
set(VEDRIK_ENUM_sse2  SSE2)
set(VEDRIK_ENUM_sse3  SSE3)
set(VEDRIK_ENUM_sse41 SSE41)
set(VEDRIK_ENUM_avx   AVX)

# vedrik_flavour_options(<target> <flavour>): compile <target>'s sources as <flavour>.
function(vedrik_flavour_options target flavour)
  target_compile_options(${target} PRIVATE ${VEDRIK_FLAG_${flavour}})
  target_compile_definitions(${target} PRIVATE
    VEDRIK_FLAVOUR=${flavour}
    VEDRIK_FLAVOUR_NAME="${VEDRIK_NAME_${flavour}}"
    VEDRIK_FLAVOUR_LEVEL=${VEDRIK_LEVEL_${flavour}})
endfunction()
