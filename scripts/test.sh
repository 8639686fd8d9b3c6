#!/usr/bin/env bash
# Builds and runs the whole test suite in five stages: the normal build and
# its tests; the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer; the threaded-frame tests under ThreadSanitizer;
# a short run of the three fuzzers; the WebAssembly build, its node tests and
# the page's tests in a browser, against the normal build's vedrik-render.
# Every stage runs even when an earlier one fails; the script ends with the
# result of each, CTest's closing lines of each run with the reason of every
# skipped test (scripts/test-summary.sh), one totals line, and exits non-zero
# on any failure.
# Usage: scripts/test.sh [build] [asan-build] [jobs] [fuzz-build] [fuzz-seconds] [tsan-build] [web-build]
# The real 3DS files some tests read are those of VEDRIK_MODELS_DIR when it is
# set (given to CMake as -DVEDRIK_MODELS_DIR), else the folder the build was
# configured with, by default ../shared/models beside the checkout; without
# them those tests are skipped and say why.
set -uo pipefail
build=${1:-build}; asan=${2:-build-asan}; jobs=${3:-$(nproc)}
fuzz=${4:-build-fuzz}; fuzz_seconds=${5:-60}; tsan=${6:-build-tsan}; web=${7:-build-web}
models_arg=()
if [ -n "${VEDRIK_MODELS_DIR:-}" ]; then models_arg=("-DVEDRIK_MODELS_DIR=$VEDRIK_MODELS_DIR"); fi

# The end-to-end tests (label e2e) drive the real programs under a virtual
# display; fontconfig, Xlib and the SDL video drivers keep blocks until exit
# that LeakSanitizer reports as leaks. In the sanitizer build they run in a
# second ctest pass with leak detection off; everything else runs with it on.
e2e_label=e2e

logs=("$build/ctest.log" "$asan/ctest.log" "$asan/ctest-e2e.log" "$tsan/ctest.log" "$web/ctest.log")
for log in "${logs[@]}"; do rm -f "$log" "${log%.log}.xml"; done
summaries=()
failed=0
stage() {  # stage <name> <command...>: runs a stage, remembers its result
  local name=$1 start=$SECONDS; shift
  echo "=== $name"
  if "$@"; then summaries+=("$name: passed"); else summaries+=("$name: FAILED"); failed=1; fi
  summaries[-1]+=" in $((SECONDS - start)) s"
}

# Beside the log, CTest's JUnit file (LOG with .xml for .log) keeps the output
# of the skipped tests, from which the summary takes their reasons.
run_ctest() {  # run_ctest <build-dir> <log> [ctest args...]
  local dir=$1 log=$2; shift 2
  local junit
  junit="$(cd "$(dirname "$log")" && pwd)/$(basename "${log%.log}").xml"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --output-junit "$junit" "$@") 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# Says which folder of real models the build uses, and whether it holds them.
models_note() {  # models_note <build-dir>
  local dir
  dir=$(sed -n 's/^VEDRIK_MODELS_DIR:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)
  if [ -f "$dir/fels.3ds" ]; then
    echo "Real models: $dir"
  else
    echo "Real models: none in ${dir:-?}; the tests that need them are skipped (the summary says where they come from)"
  fi
}

normal() {
  scripts/configure.sh "$build" "${models_arg[@]}" >/dev/null && models_note "$build" &&
    cmake --build "$build" -j "$jobs" && run_ctest "$build" "$build/ctest.log"
}

sanitized() {
  scripts/configure.sh "$asan" -DVEDRIK_SANITIZE=ON "${models_arg[@]}" >/dev/null && cmake --build "$asan" -j "$jobs" &&
    {
      local status=0
      ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest "$asan" "$asan/ctest.log" -LE "$e2e_label" || status=1
      ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest "$asan" "$asan/ctest-e2e.log" -L "$e2e_label" || status=1
      return "$status"
    }
}

# The threaded frames under ThreadSanitizer: the drawing-thread pool's tests
# and every mode of every flavour drawn on four threads after a short key
# script, against one thread; the hand-built scene on 1 to 15 threads; the
# window's F6 and thread keys, with every engine's workers kept asleep: the
# tests labelled threaded (the suites of the files tests/CMakeLists.txt names,
# whatever they are called). Only the programs that hold those tests are
# built; a race reported makes the program, and so its test, fail, and a
# label that selects nothing fails too.
threaded() {
  scripts/configure.sh "$tsan" -DVEDRIK_THREAD_SANITIZE=ON "${models_arg[@]}" >/dev/null &&
    cmake --build "$tsan" -j "$jobs" --target vedrik-tests vedrik-tests-sse2 vedrik-tests-avx sample_model &&
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" VEDRIK_THREAD_COUNTS=4 \
      VEDRIK_THREAD_SCRIPT="1 F3*9 1 F1 1 F2 1 F4*9 1" \
      run_ctest "$tsan" "$tsan/ctest.log" -L threaded --no-tests=error
}

fuzzing() { scripts/fuzz.sh "$fuzz" "$fuzz_seconds" "$jobs"; }

# The WebAssembly build (emscripten, offline) and its node tests: vedrik-render
# for node against the normal build's, frame and depth byte for byte; then
# the page's tests in headless chromium (label page), against the same
# vedrik-render. Without emscripten or node the stage is skipped and says
# why; without chromium, npm or the npm packages the page's tests are.
web_tests() {
  if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
    echo "skipped: emscripten or node is not installed (scripts/install-deps.sh web installs them)"
    web_skipped=1
    return 0
  fi
  cmake --build "$build" -j "$jobs" --target vedrik-render vedrik-import vedrik-3ds-writer &&
    scripts/web-build.sh "$web" "$jobs" "$build" && run_ctest "$web" "$web/ctest.log"
}
web_skipped=0

stage "normal build and tests ($build)" normal
stage "ASan+UBSan build and tests ($asan; label $e2e_label without leak detection)" sanitized
stage "ThreadSanitizer build and threaded-frame tests ($tsan)" threaded
stage "fuzz run, ${fuzz_seconds} s ($fuzz)" fuzzing
stage "WebAssembly build and node tests ($web)" web_tests
if [ "$web_skipped" -eq 1 ]; then summaries[-1]="${summaries[-1]/: passed/: SKIPPED (no emscripten or node)}"; fi

echo
echo "=== summary"
for s in "${summaries[@]}"; do echo "$s"; done
summary_args=()
if [ "$failed" -ne 0 ]; then summary_args=(--stage-failed); fi
scripts/test-summary.sh "${summary_args[@]}" "${logs[@]}"
exit "$failed"
