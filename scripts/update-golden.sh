#!/usr/bin/env bash
# Writes the stored frame hashes anew: tests/golden/hashes/NAME.txt for the
# built-in object, the sample model, the writer-made fixtures and the shared
# 3DS files present, all four flavours each. A changed hash is a changed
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

write() {  # write NAME [FOLDER FILE]: every flavour's lines for one model
  local name=$1 tmp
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
  mv "$tmp" "$out/$name.txt"
  echo "wrote tests/golden/hashes/$name.txt ($(wc -l <"$out/$name.txt") runs)"
}

mkdir -p "$out"
write builtin
for name in $build_models; do write "$name" "$build/models" "$name"; done
for name in $shared_models; do
  if [ -f "$models_dir/$name" ]; then
    write "$name" "$models_dir" "$name"
  else
    echo "note: $models_dir/$name missing; its stored hashes are kept as they are"
  fi
done
