#!/usr/bin/env bash
# One case of the import worker's node tests: the native import helper and
# the worker's module, run in node, read the same file; their answers (the
# wire stream: the mesh, or the error and its kind) must be the same bytes.
# Exit 77 (a skip) without the native helper or the module.
# Usage: same_imports.sh NATIVE-IMPORT NODE MODULE-JS OUT-DIR MODEL
set -uo pipefail
native=$1 node=$2 module=$3 out=$4 model=$5
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$native" ]; then echo "skip: no native vedrik-import at $native (make build)"; exit 77; fi
if [ ! -f "$module" ]; then echo "skip: no import module at $module (make web builds it)"; exit 77; fi
mkdir -p "$out"
"$native" -- "$model" >"$out/native.wire" 2>"$out/native.err" || { echo "native helper failed:"; cat "$out/native.err"; exit 1; }
"$node" "$here/import_answer.js" "$module" "$model" "$out/web.wire" || { echo "the module failed in node"; exit 1; }
if ! cmp -s "$out/native.wire" "$out/web.wire"; then
  echo "the answers differ: native $(stat -c %s "$out/native.wire") bytes, web $(stat -c %s "$out/web.wire") bytes"
  head -c 200 "$out/native.wire" | od -c | head -4
  head -c 200 "$out/web.wire" | od -c | head -4
  exit 1
fi
