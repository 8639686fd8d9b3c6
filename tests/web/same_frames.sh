#!/usr/bin/env bash
# One case of the node tests: vedrik-render built for node and the native
# vedrik-render run with the same arguments; their frame and depth buffers
# must be the same bytes. Exit 77 (a skip) without the native program.
# Usage: same_frames.sh NATIVE-RENDER WEB-RENDER-JS NODE OUT-DIR ARG...
set -uo pipefail
native=$1 web=$2 node=$3 out=$4; shift 4
if [ ! -x "$native" ]; then
  echo "skip: no native vedrik-render at $native to compare with (build the native build first: make build)"
  exit 77
fi
mkdir -p "$out"
rm -f "$out"/native.raw "$out"/native.depth "$out"/web.raw "$out"/web.depth
"$native" "$@" --raw "$out/native.raw" --depth "$out/native.depth" >"$out/native.out" 2>&1
native_status=$?
"$node" "$web" "$@" --raw "$out/web.raw" --depth "$out/web.depth" >"$out/web.out" 2>&1
web_status=$?
if [ "$native_status" -ne 0 ] || [ "$web_status" -ne 0 ]; then
  echo "exit codes differ or are not 0: native $native_status, web $web_status"
  cat "$out/native.out" "$out/web.out"
  exit 1
fi
status=0
for surface in raw depth; do
  if ! cmp -s "$out/native.$surface" "$out/web.$surface"; then
    echo "the $surface buffers differ: $(cmp "$out/native.$surface" "$out/web.$surface" 2>&1 | head -1);" \
      "$(cmp -l "$out/native.$surface" "$out/web.$surface" 2>/dev/null | wc -l) bytes in all"
    status=1
  fi
done
# Output lines (a simplified model's counts) must agree too.
if ! cmp -s "$out/native.out" "$out/web.out"; then
  echo "the programs printed different lines:"; diff "$out/native.out" "$out/web.out" | head -5
  status=1
fi
[ "$status" -eq 0 ] && rm -f "$out"/*.raw "$out"/*.depth
exit "$status"
