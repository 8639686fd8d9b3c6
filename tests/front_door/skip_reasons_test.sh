#!/usr/bin/env bash
# The summary of scripts/test.sh on the CTest log and JUnit file of a small
# project of its own: gtest tests that skip with a message, with the same
# message, with none, and with characters the JUnit file escapes; programs that
# exit with their SKIP_RETURN_CODE after "not run: REASON", after several
# "skip REASON" lines and a count, after other lines (the last one says why),
# on stderr like a flavour's test program on a processor without the flavour,
# and after nothing; a passing, a failing and a disabled test.
# Every skipped test appears under its reasons, CTest's closing lines stay,
# and the totals count the skips apart from the passes.
# Usage: skip_reasons_test.sh SOURCE-DIR CMAKE CTEST CXX-COMPILER
set -uo pipefail
src=$1 cmake=$2 ctest=$3 cxx=$4
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
mkdir -p "$work/project"

cat >"$work/project/skipping.cpp" <<'CPP'
#include <gtest/gtest.h>
TEST(Skips, MissingModel) { GTEST_SKIP() << "/models/a.3ds: missing; set VEDRIK_MODELS_DIR"; }
TEST(Skips, SameModelMissing) { GTEST_SKIP() << "/models/a.3ds: missing; set VEDRIK_MODELS_DIR"; }
TEST(Skips, WithoutMessage) { GTEST_SKIP(); }
TEST(Skips, Markup) { GTEST_SKIP() << "needs <a> & \"b\" 'c'"; }
TEST(Runs, Passes) { SUCCEED(); }
TEST(Runs, Fails) { FAIL() << "a planted failure"; }
CPP
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(skips LANGUAGES CXX)
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()
add_executable(skipping skipping.cpp)
target_link_libraries(skipping PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(skipping)
function(exits_77 name script)
  add_test(NAME ${name} COMMAND sh -c "${script}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
exits_77(emulated "echo 'not run: qemu-x86_64 not found'; exit 77")
exits_77(counted "echo 'skip /models/a.3ds: missing; set VEDRIK_MODELS_DIR'; echo 'skip /models/b.3ds: missing; set VEDRIK_MODELS_DIR'; echo '0 passed, 0 failed, 2 skipped'; exit 77")
exits_77(last_line "echo 'starting the display'; echo 'zenity or xclip missing'; exit 77")
exits_77(WholeProgram_avx.SkippedWithoutAVX "echo 'vedrik-tests-avx: this processor lacks AVX; the whole program is skipped' >&2; exit 77")
exits_77(silent "exit 77")
add_test(NAME switched_off COMMAND true)
set_tests_properties(switched_off PROPERTIES DISABLED TRUE)
CMAKE
"$cmake" -S "$work/project" -B "$work/build" -DCMAKE_CXX_COMPILER="$cxx" >"$work/configure.log" 2>&1 &&
  "$cmake" --build "$work/build" >>"$work/configure.log" 2>&1 ||
  fail "the project did not build: $(tail -n 20 "$work/configure.log")"
(cd "$work/build" && "$ctest" --output-on-failure --output-junit "$work/ctest.xml") >"$work/ctest.log" 2>&1
[ -s "$work/ctest.xml" ] || fail "CTest wrote no JUnit file"

summary=$("$src/scripts/test-summary.sh" "$work/ctest.log")
echo "$summary"
grep -qE '^[0-9]+% tests passed, 1 tests failed out of 11$' <<<"$summary" || fail "CTest's totals line is missing"
grep -qE '^The following tests FAILED:$' <<<"$summary" || fail "CTest's list of failed tests is missing"
grep -qE 'switched_off \(Disabled\)$' <<<"$summary" || fail "CTest's list of tests that did not run is missing"
[ "$(tail -n 1 <<<"$summary")" = "1 passed, 1 failed, 9 skipped" ] || fail "wrong totals line"

# The reasons as "REASON|TEST" lines, whatever the order and the wrapping.
pairs() {
  sed -n '/^Why the skipped tests did not run:$/,$p' <<<"$1" | awk '
    /^  [^ ]/ { reason = substr($0, 3); sub(/ \([0-9]+ tests?\):$/, "", reason); next }
    /^    / { n = split($0, t, /[, ]+/); for (i = 1; i <= n; i++) if (t[i] != "") print reason "|" t[i] }' | sort
}
got=$(pairs "$summary")
want=$(sort <<'WANT'
/models/a.3ds: missing; set VEDRIK_MODELS_DIR|Skips.MissingModel
/models/a.3ds: missing; set VEDRIK_MODELS_DIR|Skips.SameModelMissing
/models/a.3ds: missing; set VEDRIK_MODELS_DIR; /models/b.3ds: missing; set VEDRIK_MODELS_DIR|counted
needs <a> & "b" 'c'|Skips.Markup
qemu-x86_64 not found|emulated
zenity or xclip missing|last_line
vedrik-tests-avx: this processor lacks AVX; the whole program is skipped|WholeProgram_avx.SkippedWithoutAVX
no reason printed|silent
WANT
)
skipped_without=$(grep -E '^skipped without a message at .*skipping\.cpp:[0-9]+\|Skips\.WithoutMessage$' <<<"$got")
[ -n "$skipped_without" ] || fail "Skips.WithoutMessage is not listed with its place"
got=$(grep -v -F "$skipped_without" <<<"$got")
[ "$got" = "$want" ] || fail "the reasons differ; got:
$got
want:
$want"
grep -qE '^  /models/a\.3ds: missing; set VEDRIK_MODELS_DIR \(2 tests\):$' <<<"$summary" ||
  fail "the tests of one reason are not listed under it together"
# Each skipped test is named once: not in CTest's list of those that did not
# run, and under one reason only (its reasons joined).
for t in Skips.MissingModel Skips.SameModelMissing Skips.WithoutMessage Skips.Markup emulated counted last_line \
  WholeProgram_avx.SkippedWithoutAVX silent; do
  [ "$(grep -c -E "(^|[ ,])$t(,|\$| \(Skipped\))" <<<"$summary")" = 1 ] || fail "$t is named other than once"
done
# Where the real models come from: said once, after the reasons, when a
# skip wanted them.
[ "$(grep -c 'test/models/3DS' <<<"$summary")" = 1 ] || fail "the origin of the real models is not said once"
grep -q '\.\./shared/models' <<<"$summary" || fail "the summary does not say where to put the real models"

# Without the JUnit file every skip is still listed, with no reason recorded.
cp "$work/ctest.log" "$work/alone.log"
[ "$(pairs "$("$src/scripts/test-summary.sh" "$work/alone.log")" | grep -c '^no reason recorded')" = 9 ] ||
  fail "skips without a JUnit file are not all listed"

# A stage that failed before its tests ran counts as one failure.
[ "$("$src/scripts/test-summary.sh" --stage-failed "$work/none.log")" = "0 passed, 1 failed, 0 skipped" ] ||
  fail "a failed stage without tests is not counted"
[ "$("$src/scripts/test-summary.sh" --stage-failed "$work/ctest.log" | tail -n 1)" = "1 passed, 1 failed, 9 skipped" ] ||
  fail "a failed stage is counted beside the failed tests"
