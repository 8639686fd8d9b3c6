#!/usr/bin/env bash
# Starts the program on a model file (with no model given, its file chooser asks).
set -euo pipefail
build=$1; model=${2:-}
if [ -x "$build/src/app/vedrik" ]; then
  if [ -n "$model" ]; then exec "$build/src/app/vedrik" "$model"; fi
  exec "$build/src/app/vedrik"
fi
out="$build/sample.png"
"$build/tools/render/vedrik-render" --model "$model" --frames 40 --png "$out"
echo "Rendered $model to $out"
