# The WebAssembly build, configured with emscripten's CMake wrapper (make web):
# the SSE2, SSE3 and SSE4.1 engines through WebAssembly SIMD, into which
# emscripten's SSE headers translate the intrinsics. It has no 256-bit types,
# so there is no AVX engine. Each flavour still gets only its own flag, beside
# -msimd128, which every one of them needs, and -msse2, which here stands for
# x86-64's baseline: code built without a flavour (the worker pool) uses SSE2.
set(VEDRIK_FLAVOURS sse2 sse3 sse41)
# Without -g: the debug sections would make the page load megabytes more.
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
add_compile_options(-msimd128 -msse2)
# emscripten translates a few SSE2 intrinsics into library calls and byte
# loops; every source of this build sees WebAssembly forms of them instead,
# with the same results (src/simd/wasm_intrinsics.h).
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/simd/wasm_intrinsics.h")

# Threads need a cross-origin-isolated page (SharedArrayBuffer), node has
# them always: the threaded build draws a frame on several workers, the
# single-threaded one serves a page without isolation.
option(VEDRIK_WEB_THREADS "Build the WebAssembly programs with threads" ON)
if(VEDRIK_WEB_THREADS)
  add_compile_options(-pthread)
  # The workers must exist before a frame waits for them: a pool of
  # Module.vedrikPool workers (web/pre.js) is started with the module, and a
  # thread beyond it fails to start (the engine then says so) rather than
  # waiting for an event loop that never turns.
  add_link_options(-pthread "-sPTHREAD_POOL_SIZE=Module.vedrikPool" -sPTHREAD_POOL_SIZE_STRICT=2
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/pre.js")
endif()
# The surfaces and maps take some megabytes, a model up to 256 MiB.
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMAXIMUM_MEMORY=2147483648)

# vedrik_node_program(<target>): a command-line program for node that reads
# and writes the real file system and returns its exit code.
function(vedrik_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/node_pre.js")
endfunction()

# Libraries compiled here from Debian's source packages, which make web
# unpacks into VEDRIK_WEB_SOURCES (scripts/web-sources.sh).
set(VEDRIK_WEB_SOURCES "${CMAKE_BINARY_DIR}/sources" CACHE PATH "Folder of the unpacked source packages")
# Of meshoptimizer only what the simplifier calls: its vertex codecs would
# take both their SSE and their WebAssembly paths here.
set(vedrik_meshoptimizer_sources)
foreach(name allocator indexgenerator simplifier)
  if(EXISTS ${VEDRIK_WEB_SOURCES}/meshoptimizer/src/${name}.cpp)
    list(APPEND vedrik_meshoptimizer_sources ${VEDRIK_WEB_SOURCES}/meshoptimizer/src/${name}.cpp)
  endif()
endforeach()
if(NOT vedrik_meshoptimizer_sources)
  message(FATAL_ERROR "No meshoptimizer source in ${VEDRIK_WEB_SOURCES}/meshoptimizer: "
    "run scripts/web-sources.sh ${VEDRIK_WEB_SOURCES} meshoptimizer (make web does)")
endif()
add_library(meshoptimizer STATIC ${vedrik_meshoptimizer_sources})
target_include_directories(meshoptimizer SYSTEM PUBLIC ${VEDRIK_WEB_SOURCES}/meshoptimizer/src)
target_compile_options(meshoptimizer PRIVATE -w)
add_library(meshoptimizer::meshoptimizer ALIAS meshoptimizer)
