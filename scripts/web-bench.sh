#!/usr/bin/env bash
# The web build's speed against the native build's, on one thread, in one
# run (make bench-web): vedrik-frame-times, the same source built natively
# (BENCH-BUILD) and for node (WEB-BUILD), per mode, the runs of a mode taken
# one after another on the same processor: native SSE4.1 and the native best
# flavour, node's SSE4.1 and SSE2. Prints the table with the ratio of node's
# SSE4.1 to native SSE4.1 (the same engine source; goal: at most 1.5) and to
# the native best, writes it as CSV and draws it (scripts/plot-web-bench.sh).
# Usage: scripts/web-bench.sh BENCH-BUILD WEB-BUILD OUT.csv [FRAMES] [MODEL]
set -euo pipefail
bench=$1 web=$2 out=$3 frames=${4:-200} model=${5:-$1/models/sample.3ds}
native=$bench/bench/web/vedrik-frame-times
node_js=$web/bench/web/vedrik-frame-times.js
[ -x "$native" ] || { echo "web-bench.sh: no $native (make bench-web builds it)" >&2; exit 1; }
[ -f "$node_js" ] || { echo "web-bench.sh: no $node_js (make web builds it)" >&2; exit 1; }
# One processor for every run, the last one this process may use: the runs
# then share its caches and clock, and no other run moves them.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
pin=(taskset -c "$cpu")
best=$("$native" --help >/dev/null && "${pin[@]}" "$native" --model "$model" --modes 0 --frames 1 | cut -d, -f1)

median_ms() {  # median_ms <command...>: median ms of one mode run
  "${pin[@]}" "$@" --model "$model" --frames "$frames" | cut -d, -f3
}
echo "mode,name,native_sse41_ms,native_${best}_ms,node_sse41_ms,node_sse2_ms,node_over_native_sse41,node_over_native_best" >"$out"
printf '%-4s %-36s %10s %10s %10s %10s %8s %8s\n' mode name "n SSE4.1" "n $best" "w SSE4.1" "w SSE2" "w/n" "w/best"
for mode in $(seq 0 12); do
  n41=$(median_ms "$native" --flavour sse4.1 --modes "$mode")
  nbest=$(median_ms "$native" --modes "$mode")
  w41=$(median_ms node "$node_js" --flavour sse4.1 --modes "$mode")
  w2=$(median_ms node "$node_js" --flavour sse2 --modes "$mode")
  name=$(sed -n "$((mode + 1))p" <<'NAMES'
Nodes of object
Flat Shading
Gouraud Shading
Spherical Environment Mapping
Bump Mapping
Texture Maping
Gouraud Shading and Texture Mapping
Double Texture Mapping
Bump and Texture Mapping Pararell
Gouraud Shaded Line
Flat Shading with Float zBuffer
Textured Line - Env. Mapping
Textured Line
NAMES
)
  ratio=$(awk -v a="$w41" -v b="$n41" 'BEGIN { printf "%.2f", a / b }')
  ratio_best=$(awk -v a="$w41" -v b="$nbest" 'BEGIN { printf "%.2f", a / b }')
  echo "$mode,\"$name\",$n41,$nbest,$w41,$w2,$ratio,$ratio_best" >>"$out"
  flag=""; awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }' && flag=" !"
  printf '%-4s %-36s %10.3f %10.3f %10.3f %10.3f %8s %8s%s\n' "$mode" "$name" "$n41" "$nbest" "$w41" "$w2" "$ratio" "$ratio_best" "$flag"
done
echo "ms per frame, median of $frames, one thread, on processor $cpu; w/n over 1.5 is marked !; written to $out"
if command -v gnuplot >/dev/null; then "$(dirname "$0")/plot-web-bench.sh" "$out"; fi
