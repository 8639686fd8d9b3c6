#!/usr/bin/env bash
# The label threaded, which the ThreadSanitizer stage of scripts/test.sh runs
# (ctest -L threaded): every suite of the threaded test files, found here by
# grep, has its tests under the label in every program of this build that
# holds it (a flavour's suite once per flavour), and no test outside those
# files has it.
# Usage: threaded_label_test.sh SOURCE-DIR BUILD-DIR CTEST
set -uo pipefail
src=$1 build=$2 ctest=$3
fail() { echo "FAILED: $*"; exit 1; }
files=(threaded_frames_test.cpp tool_keys_test.cpp engine/frame_workers_test.cpp engine/worker_frames_test.cpp engine/chunked_frames_test.cpp)
grep -q 'threaded_frames_test.cpp tool_keys_test.cpp engine/frame_workers_test.cpp' "$src/tests/CMakeLists.txt" ||
  fail "tests/CMakeLists.txt names other threaded test files than this test"
labelled=$(cd "$build" && "$ctest" -N -L threaded | sed -n -E 's/^ *Test +#[0-9]+: //p')
all=$(cd "$build" && "$ctest" -N | sed -n -E 's/^ *Test +#[0-9]+: //p')
[ -n "$labelled" ] || fail "no test has the label threaded"
for file in "${files[@]}"; do
  for suite in $(sed -n -E 's/^TEST(_F|_P)?\((FLAVOURED\()?([A-Za-z0-9_]+).*/\3/p' "$src/tests/$file" | sort -u); do
    want=$(grep -c -E "^([^/.]+/)?${suite}(_sse2|_sse3|_sse41|_avx)?\." <<<"$all")
    got=$(grep -c -E "^([^/.]+/)?${suite}(_sse2|_sse3|_sse41|_avx)?\." <<<"$labelled")
    [ "$want" -gt 0 ] || fail "$file: suite $suite has no tests in this build"
    [ "$got" -eq "$want" ] || fail "$file: $got of the $want tests of suite $suite have the label threaded"
  done
done
echo "threaded: $(wc -l <<<"$labelled") tests"
