#!/usr/bin/env bash
# Builds the three fuzzers with clang (libFuzzer, ASan, UBSan) and runs them
# for a given time in all: the model-file fuzzer on a corpus seeded with
# writer-made files and the real 3DS files of the build's VEDRIK_MODELS_DIR
# (the environment variable of that name when set, else ../shared/models
# beside the checkout), where there are any; the foreign-format fuzzer on
# writer-made answers of the import helper; the whole-mesh 3DS reader and the
# simplifier on the model fuzzer's seeds. Exits non-zero when a fuzzer
# finds a crash, a leak or an input that takes too long.
# Usage: scripts/fuzz.sh [build-dir] [seconds] [jobs]
set -euo pipefail
build=${1:-build-fuzz}; seconds=${2:-600}; jobs=${3:-$(nproc)}
models_arg=()
if [ -n "${VEDRIK_MODELS_DIR:-}" ]; then models_arg=("-DVEDRIK_MODELS_DIR=$VEDRIK_MODELS_DIR"); fi

scripts/configure.sh "$build" -DCMAKE_CXX_COMPILER=clang++ -DVEDRIK_FUZZ=ON "${models_arg[@]}" >/dev/null
models=$(sed -n 's/^VEDRIK_MODELS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake --build "$build" -j "$jobs" --target vedrik-fuzz-model vedrik-fuzz-seeds vedrik-fuzz-foreign vedrik-fuzz-foreign-seeds \
  vedrik-fuzz-whole-mesh

# Three targets share the time: the 3DS model load half, the foreign-format
# path after the import helper (its answer read, written as 3DS and loaded) a
# quarter, the whole-mesh reader of models too large for the store and the
# simplifier a quarter.
foreign_seconds=$((seconds / 4)); [ "$foreign_seconds" -ge 1 ] || foreign_seconds=1
whole_seconds=$((seconds / 4)); [ "$whole_seconds" -ge 1 ] || whole_seconds=1
model_seconds=$((seconds - foreign_seconds - whole_seconds)); [ "$model_seconds" -ge 1 ] || model_seconds=1

# run_fuzzer NAME SECONDS SEED-FOLDER...: fuzzes into $build/fuzz/NAME/corpus.
run_fuzzer() {
  local name=$1 time=$2; shift 2
  local fuzzer="$build/tests/fuzz/vedrik-fuzz-$name" dir="$build/fuzz/$name"
  [ "$name" = whole-mesh ] && fuzzer="$build/tests/simplify/vedrik-fuzz-whole-mesh"
  [ "$name" = model ] && dir="$build/fuzz"  # the model fuzzer's corpus: $build/fuzz/corpus
  local corpus="$dir/corpus" artifacts="$dir/artifacts" log="$dir/last-run.log"
  mkdir -p "$corpus" "$artifacts"
  echo "Fuzzing $name for ${time} s (log: $log)"
  local status=0
  # The first folder collects new inputs; the others only seed it.
  UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$@" >"$log" 2>&1 || status=$?
  # The last status line carries the coverage (cov:, ft:) and the execution count.
  grep -E '^#[0-9]+' "$log" | tail -n 1 || true
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "Fuzzer $name failed (exit $status); its report:"
    grep -E -A 40 '^(==[0-9]+==ERROR|.*runtime error|ALARM|.*deadly signal|.*out-of-memory)' "$log" | head -n 80 || tail -n 60 "$log"
    ls -1 "$artifacts"
    exit "$status"
  fi
  echo "Fuzzer $name: no crash in ${time} s"
}

seeds="$build/fuzz/seeds"; foreign_seeds="$build/fuzz/foreign/seeds"
mkdir -p "$seeds" "$foreign_seeds"
"$build/tests/fuzz/vedrik-fuzz-seeds" "$seeds"
"$build/tests/fuzz/vedrik-fuzz-foreign-seeds" "$foreign_seeds"
seed_dirs=("$seeds")
if [ -n "$models" ] && [ -d "$models" ]; then
  seed_dirs+=("$models")
  echo "Seeds: writer-made files and the real models of $models"
else
  echo "Seeds: writer-made files only (no real models in ${models:-?}; set VEDRIK_MODELS_DIR)"
fi
run_fuzzer model "$model_seconds" "${seed_dirs[@]}"
run_fuzzer foreign "$foreign_seconds" "$foreign_seeds"
run_fuzzer whole-mesh "$whole_seconds" "$seeds"
