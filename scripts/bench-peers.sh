#!/usr/bin/env bash
# Compares vedrik's triangle modes 1 to 8 and 10 (best flavour) with Mesa's
# llvmpipe on the same work, at the start-up zoom and at F3 x 6, and prints
# one table: vedrik on one thread against llvmpipe on one thread, and vedrik
# on one thread per processor against llvmpipe with all its threads (its
# default). PEER_SOFTPIPE=1 adds softpipe's one thread (slow: minutes).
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

# LP_NUM_THREADS=0 is llvmpipe without rasterizer threads: it rasterizes on the
# calling thread (1 would add one rasterizer thread beside it). Unset, it starts
# one per processor. vedrik-peer counts the rasterizer threads it finds running.
head='%-4s %-11s %5s | %8s %8s %8s %8s %8s | %7s %7s | %7s %7s %7s %7s %7s | %9s %9s %9s %10s\n'
printf "$head" mode model scale v1 lp1 vN lpN softpipe floor1 floorN "v1/lp1" "vN/lpN" "v1/lpN" "v1/fl1" \
  "vN/flN" "v-pixels" "gl-pixels" "v-passes" "gl-samples"
vn=; ln=; l1=
softpipe=${PEER_SOFTPIPE:-0}
for model in "${models[@]}"; do
  for zoom in 0 6; do
    for variant in flat:1 gouraud:2 env:3 bump:4 texture:5 gouraud-texture:6 double-texture:7 bump-texture:8 \
                   flat-float:10; do
      name=${variant%%:*}; mode=${variant##*:}
      args=(--model "$model" --variant "$name" --zoom "$zoom" --frames "$frames")
      one=$(run_peer llvmpipe 0 "${args[@]}" --vedrik --threads 1)
      all=$(run_peer llvmpipe default "${args[@]}" --vedrik --threads 0)
      sp=-
      if [ "$softpipe" = 1 ]; then sp=$(value gl_ms "$(run_peer softpipe default "${args[@]}")"); fi
      scale=$(value scale "$one"); scale=${scale%.*}
      v1=$(value vedrik_ms "$one"); l1ms=$(value gl_ms "$one")
      vN=$(value vedrik_ms "$all"); lNms=$(value gl_ms "$all")
      f1=$(value floor_ms "$one"); fN=$(value floor_ms "$all")
      vn=$(value vedrik_threads "$all"); ln=$(value gl_raster_threads "$all"); l1=$(value gl_raster_threads "$one")
      printf "$head" "$mode" "$(basename "$model" .3ds)" "$scale" "$v1" "$l1ms" "$vN" "$lNms" "$sp" "$f1" "$fN" \
        "$(ratio "$v1" "$l1ms")" "$(ratio "$vN" "$lNms")" "$(ratio "$v1" "$lNms")" "$(ratio "$v1" "$f1")" \
        "$(ratio "$vN" "$fN")" \
        "$(value vedrik_covered_frame0 "$one")" "$(value gl_covered_frame0 "$one")" \
        "$(value vedrik_passes_frame0 "$one")" "$(value gl_samples_frame0 "$one")"
    done
  done
done
flavour=$(value vedrik_flavour "$one")
cat <<EOF
Times are median ms per frame over $frames frames after a warm-up. v1, vN: vedrik ($flavour, its best
flavour here) on 1 thread and on $vn (--threads 0: one per processor this process may run on).
lp1: llvmpipe with LP_NUM_THREADS=0, rasterizing on the calling thread ($l1 rasterizer threads found);
lpN: llvmpipe's default ($ln rasterizer threads found). softpipe has one thread (- unless
PEER_SOFTPIPE=1). scale: the projection scale at F3 x 0 and x 6. floor1, floorN: the machine's
floor for vedrik's frame 0 on 1 and on $vn threads: the clear of the pixels it covered and its
depth-test passes, with the fastest writes the machine has. v-pixels, gl-pixels: pixels
vedrik and llvmpipe covered in frame 0; v-passes: pixels that passed vedrik's depth test in frame 0,
counted face by face; gl-samples: samples that passed llvmpipe's depth test in frame 0 (occlusion
query); both count overdraw.
EOF
