# The engine is compiled once per SIMD flavour. Each build of a source gets only
# its own instruction-set flag and its own namespace (vedrik::sse2, ::sse3,
# ::sse41, ::avx), so one binary can link all four and compare them.
#
# The flavours are the rows of src/flavours/flavour_list.h, read here; for each
# one, by its namespace name:
#   VEDRIK_FLAG_<f>   its instruction-set flag
#   VEDRIK_NAME_<f>   its name ("SSE4.1")
#   VEDRIK_OPTION_<f> its program-name form ("sse4.1": vedrik-sse4.1)
#   VEDRIK_LEVEL_<f>  its place in the list, 0 first
#   VEDRIK_ENUM_<f>   its enumerator of SimdFlavour (engine/engine_api.h), for
#                     code built without the flavour's instruction set
set(VEDRIK_FLAVOUR_LIST_FILE ${CMAKE_CURRENT_LIST_DIR}/../src/flavours/flavour_list.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEDRIK_FLAVOUR_LIST_FILE})
file(READ ${VEDRIK_FLAVOUR_LIST_FILE} vedrik_flavour_text)
string(REGEX MATCHALL "X\\([^)]*\\)" vedrik_flavour_rows "${vedrik_flavour_text}")
list(FILTER vedrik_flavour_rows EXCLUDE REGEX "^X\\(X\\)$")
set(VEDRIK_FLAVOURS)
set(level 0)
foreach(row IN LISTS vedrik_flavour_rows)
  if(NOT row MATCHES "X\\( *([a-z0-9]+), *([A-Z0-9]+), *\"([^\"]+)\", *\"([^\"]+)\", *\"([^\"]+)\", *([-a-z0-9.]+)\\)")
    message(FATAL_ERROR "flavour_list.h: cannot read the row '${row}'")
  endif()
  set(f ${CMAKE_MATCH_1})
  list(APPEND VEDRIK_FLAVOURS ${f})
  set(VEDRIK_ENUM_${f} ${CMAKE_MATCH_2})
  set(VEDRIK_NAME_${f} "${CMAKE_MATCH_3}")
  set(VEDRIK_OPTION_${f} ${CMAKE_MATCH_4})
  set(VEDRIK_FLAG_${f} ${CMAKE_MATCH_6})
  set(VEDRIK_LEVEL_${f} ${level})
  math(EXPR level "${level} + 1")
endforeach()

# vedrik_flavour_options(<target> <flavour>): compile <target>'s sources as <flavour>.
function(vedrik_flavour_options target flavour)
  target_compile_options(${target} PRIVATE ${VEDRIK_FLAG_${flavour}})
  target_compile_definitions(${target} PRIVATE
    VEDRIK_FLAVOUR=${flavour}
    VEDRIK_FLAVOUR_NAME="${VEDRIK_NAME_${flavour}}"
    VEDRIK_FLAVOUR_LEVEL=${VEDRIK_LEVEL_${flavour}})
endfunction()
