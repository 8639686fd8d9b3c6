#!/usr/bin/env bash
# Builds the model-file fuzzer with clang (libFuzzer, ASan, UBSan) and runs it
# for a given time on a corpus seeded with writer-made files and the real 3DS
# files of the build's VEDRIK_MODELS_DIR (the environment variable of that
# name when set, else ../shared/models beside the checkout), where there are
# any. Exits non-zero when the fuzzer finds a crash, a leak or an input that
# takes too long.
# Usage: scripts/fuzz.sh [build-dir] [seconds] [jobs]
set -euo pipefail
build=${1:-build-fuzz}; seconds=${2:-600}; jobs=${3:-$(nproc)}
models_arg=()
if [ -n "${VEDRIK_MODELS_DIR:-}" ]; then models_arg=("-DVEDRIK_MODELS_DIR=$VEDRIK_MODELS_DIR"); fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DVEDRIK_FUZZ=ON "${models_arg[@]}" >/dev/null
models=$(sed -n 's/^VEDRIK_MODELS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake --build "$build" -j "$jobs" --target vedrik-fuzz-model vedrik-fuzz-seeds

fuzzer="$build/tests/fuzz/vedrik-fuzz-model"
corpus="$build/fuzz/corpus"; seeds="$build/fuzz/seeds"; artifacts="$build/fuzz/artifacts"
mkdir -p "$corpus" "$seeds" "$artifacts"
"$build/tests/fuzz/vedrik-fuzz-seeds" "$seeds"
seed_dirs=("$seeds")
if [ -n "$models" ] && [ -d "$models" ]; then
  seed_dirs+=("$models")
  echo "Seeds: writer-made files and the real models of $models"
else
  echo "Seeds: writer-made files only (no real models in ${models:-?}; set VEDRIK_MODELS_DIR)"
fi

log="$build/fuzz/last-run.log"
echo "Fuzzing for ${seconds} s (log: $log)"
status=0
# The first folder collects new inputs; the others only seed it.
UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seed_dirs[@]}" >"$log" 2>&1 || status=$?

# The last status line carries the coverage (cov:, ft:) and the execution count.
grep -E '^#[0-9]+' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "Fuzzer failed (exit $status); its report:"
  grep -E -A 40 '^(==[0-9]+==ERROR|.*runtime error|ALARM|.*deadly signal|.*out-of-memory)' "$log" | head -n 80 || tail -n 60 "$log"
  ls -1 "$artifacts"
  exit "$status"
fi
echo "Fuzzer: no crash in ${seconds} s"
