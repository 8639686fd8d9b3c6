#!/usr/bin/env bash
# Writes the stored frame hashes anew, all four flavours of each model:
# tests/golden/hashes/build-models.txt for the built-in object, the sample
# model and the writer-made fixtures, shared-models.txt for the shared 3DS
# files (the lines of a file that is missing are kept as they are). A changed hash is a changed
# picture: commit the new files with the reason for the change.
# Usage: scripts/update-golden.sh BUILD [MODELS_DIR]
set -euo pipefail
build=$1
models_dir=${2:-$(sed -n 's/^VEDRIK_MODELS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")}
golden="$(cd "$build" && pwd)/tools/golden/vedrik-golden"
out="$(cd "$(dirname "$0")/.." && pwd)/tests/golden/hashes"
list=$(dirname "$0")/../tests/golden/golden_models.cmake
build_models=$(sed -n 's/^set(VEDRIK_GOLDEN_BUILD_MODELS \(.*\))$/\1/p' "$list")
shared_models=$(tr '\n' ' ' <"$list" | sed -n 's/.*set(VEDRIK_GOLDEN_SHARED_MODELS \([^)]*\)).*/\1/p')

# lines NAME [FOLDER FILE]: every flavour's lines for one model, on stdout.
lines() {
  local tmp
  tmp=$(mktemp)
  if [ $# -eq 1 ]; then
    "$golden" --frame-hashes >"$tmp"
  else
    (cd "$2" && "$golden" --frame-hashes --no-builtin "$3") >"$tmp"
  fi
  for prefix in SSE2 SSE3 SSE4.1 AVX; do
    if ! grep -q "^$prefix " "$tmp"; then
      rm -f "$tmp"
      echo "update-golden: this processor does not run $prefix; the stored hashes need all four flavours" >&2
      exit 1
    fi
  done
  cat "$tmp"
  rm -f "$tmp"
}

mkdir -p "$out"
next=$(mktemp)
lines builtin >"$next"
for name in $build_models; do lines "$name" "$build/models" "$name" >>"$next"; done
mv "$next" "$out/build-models.txt"
echo "wrote tests/golden/hashes/build-models.txt ($(wc -l <"$out/build-models.txt") runs)"

next=$(mktemp)
for name in $shared_models; do
  if [ -f "$models_dir/$name" ]; then
    lines "$name" "$models_dir" "$name" >>"$next"
  else
    echo "note: $models_dir/$name missing; its stored hashes are kept as they are"
    awk -v n="$name" '$2 == n' "$out/shared-models.txt" >>"$next" 2>/dev/null || true
  fi
done
mv "$next" "$out/shared-models.txt"
echo "wrote tests/golden/hashes/shared-models.txt ($(wc -l <"$out/shared-models.txt") runs)"
