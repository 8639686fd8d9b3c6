#!/usr/bin/env bash
# Starts the program on a model file (with no model given, its file chooser asks).
set -euo pipefail
build=$1; model=${2:-}
if [ -n "$model" ]; then exec "$build/src/app/vedrik" "$model"; fi
exec "$build/src/app/vedrik"
