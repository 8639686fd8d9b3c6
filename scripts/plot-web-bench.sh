#!/usr/bin/env bash
# Draws the table of scripts/web-bench.sh as a PNG beside its CSV: ms per
# frame by mode, bars for native SSE4.1, the native best flavour, node's
# SSE4.1 and SSE2, and node's SSE4.1 over native SSE4.1 as points on the
# right axis with the goal of 1.5 as a dashed line.
# Usage: scripts/plot-web-bench.sh FILE.csv
set -euo pipefail
csv=${1:?usage: plot-web-bench.sh FILE.csv}
command -v gnuplot >/dev/null || { echo "plot-web-bench: gnuplot not found (Debian package gnuplot-nox)" >&2; exit 1; }
header=$(head -1 "$csv")
case "$header" in
  mode,name,native_sse41_ms,native_*_ms,node_sse41_ms,node_sse2_ms,node_over_native_sse41,node_over_native_best) ;;
  *) echo "plot-web-bench: $csv is not a table of web-bench.sh (first line \"$header\")" >&2; exit 1 ;;
esac
best=$(echo "$header" | cut -d, -f4 | sed 's/^native_//; s/_ms$//')
png=${csv%.csv}.png
rm -f "$png"
gnuplot <<GP
set terminal pngcairo size 1400,600 font "DejaVu Sans,11" noenhanced
set output "$png.partial"
set datafile separator ","
set title "vedrik in node (WebAssembly) against native, one thread: ms per frame by mode"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set ylabel "ms per frame (median)"
set y2label "node SSE4.1 / native SSE4.1"
set y2range [0:*]
set y2tics
set ytics nomirror
set key top left
set xtics rotate by -30
set grid y
plot "$csv" every ::1 using 3:xtic(1) title "native SSE4.1" lc rgb "#4e79a7", \
     "" every ::1 using 4 title "native $best" lc rgb "#76b7b2", \
     "" every ::1 using 5 title "node SSE4.1" lc rgb "#e15759", \
     "" every ::1 using 6 title "node SSE2" lc rgb "#f28e2b", \
     "" every ::1 using 0:7 axes x1y2 with linespoints pt 7 lc rgb "black" title "ratio (right axis)", \
     1.5 axes x1y2 with lines dt 2 lc rgb "black" title "goal 1.5"
GP
mv "$png.partial" "$png"
echo "drawn: $png"
