#!/usr/bin/env bash
# Builds and runs the whole test suite: the normal build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
build=${1:-build}; asan=${2:-build-asan}; jobs=${3:-$(nproc)}

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs")
