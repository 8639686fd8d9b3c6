#!/usr/bin/env bash
# Compares vedrik's modes 1, 2, 3 and 5 (best flavour) with Mesa's software
# rasterizers on the same work, and prints one table.
# Usage: scripts/bench-peers.sh BUILD_DIR [FRAMES]
set -euo pipefail
build=$1; frames=${2:-300}
peer="$build/bench/peer/vedrik-peer"
# The real models: VEDRIK_MODELS_DIR when set, else the folder the build was
# configured with (../shared/models beside the checkout by default).
models_dir=${VEDRIK_MODELS_DIR:-$(sed -n 's/^VEDRIK_MODELS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")}
models=("$build/models/sample.3ds")
for real in fels.3ds test1.3ds; do
  if [ -f "$models_dir/$real" ]; then
    models+=("$models_dir/$real")
  else
    echo "bench-peers: $models_dir/$real missing, left out (set VEDRIK_MODELS_DIR)" >&2
  fi
done
[ -x "$peer" ] || { echo "bench-peers: $peer is missing (is libosmesa6-dev installed?)" >&2; exit 1; }

value() { sed -n "s/^$1=//p" <<<"$2"; }
run_peer() {  # driver threads-env args...
  local driver=$1 threads=$2; shift 2
  local out
  if [ "$threads" = default ]; then
    out=$(env -u LP_NUM_THREADS GALLIUM_DRIVER="$driver" "$peer" "$@")
  else
    out=$(env GALLIUM_DRIVER="$driver" LP_NUM_THREADS="$threads" "$peer" "$@")
  fi
  case "$(value renderer "$out")" in
    "$driver"*) ;;
    *) echo "bench-peers: asked for $driver, got '$(value renderer "$out")'" >&2; exit 1 ;;
  esac
  printf '%s\n' "$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

printf '%-4s %-11s %5s | %9s %9s %9s %9s %9s | %7s %7s %7s | %9s %9s %9s %10s\n' \
  mode model scale vedrik llvmpipe1 llvmpipeN softpipe floor "v/lp1" "v/lpN" "v/floor" "v-pixels" "gl-pixels" \
  "v-passes" "gl-samples"
for model in "${models[@]}"; do
  for scale in 337 1000; do
    for variant in flat:1 gouraud:2 env:3 texture:5; do
      name=${variant%%:*}; mode=${variant##*:}
      args=(--model "$model" --variant "$name" --scale "$scale" --frames "$frames")
      one=$(run_peer llvmpipe 0 "${args[@]}" --vedrik)
      all=$(run_peer llvmpipe default "${args[@]}")
      soft=$(run_peer softpipe default "${args[@]}")
      v=$(value vedrik_ms "$one"); l1=$(value gl_ms "$one"); ln=$(value gl_ms "$all"); sp=$(value gl_ms "$soft")
      fl=$(value floor_ms "$one")
      printf '%-4s %-11s %5s | %9s %9s %9s %9s %9s | %7s %7s %7s | %9s %9s %9s %10s\n' \
        "$mode" "$(basename "$model" .3ds)" "$scale" "$v" "$l1" "$ln" "$sp" "$fl" \
        "$(ratio "$v" "$l1")" "$(ratio "$v" "$ln")" "$(ratio "$v" "$fl")" \
        "$(value vedrik_covered_frame0 "$one")" "$(value gl_covered_frame0 "$one")" \
        "$(value vedrik_passes_frame0 "$one")" "$(value gl_samples_frame0 "$one")"
    done
  done
done
echo "Times are median ms per frame over $frames frames after a warm-up; v-pixels, gl-pixels: pixels vedrik and"
echo "llvmpipe covered in frame 0; v-passes: pixels that passed vedrik's depth test in frame 0, counted face by"
echo "face; gl-samples: samples that passed llvmpipe's depth test in frame 0 (occlusion query); both count"
echo "overdraw. floor: the machine's floor for vedrik's frame-0 passes."
