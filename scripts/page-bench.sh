#!/usr/bin/env bash
# The page's part of make bench-web: per mode, ms per frame on one thread in
# the page in headless chromium (paced as the page runs, and back to back as
# the node benchmark draws), and at F3 x 6 the speed-up of four threads
# over one (bench/web/page_bench.mjs), as OUT.csv and a chart OUT.png.
# Usage: scripts/page-bench.sh WEB-BUILD OUT.csv
set -euo pipefail
web=$(cd "$1" && pwd) out=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
"$source_dir/tests/web/page/setup.sh" "$web/page-test" || {
  echo "page-bench.sh: the page's test packages are not installed (npm, the npm registry)" >&2; exit 1; }
mkdir -p "$web/page-bench"
VEDRIK_SITE="$web/site" VEDRIK_SERVE="$source_dir/scripts/web-serve.py" \
  VEDRIK_PAGE_MODULES="$web/page-test/node_modules" \
  VEDRIK_PAGE_OUT="$web/page-bench" node "$source_dir/bench/web/page_bench.mjs" "$out"
command -v gnuplot >/dev/null || exit 0
png=${out%.csv}.png
gnuplot <<GP
set terminal pngcairo size 1400,600 font "DejaVu Sans,11" noenhanced
set output "$png"
set datafile separator ","
set key autotitle columnhead
set title "The page in headless chromium: ms per frame on one thread, and four threads' speed-up at F3 x 6"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set ylabel "ms per frame"
set y2label "speed-up of 4 threads"
set y2tics
set ytics nomirror
set xtics rotate by -35 scale 0
set key top left
set grid ytics
set arrow from graph 0, second 2.5 to graph 1, second 2.5 nohead dt 2 lc rgb "#aa0000"
plot "$out" using 3:xtic(2) title "1 thread, paced (mean)" lc rgb "#4477aa", \
     "" using 8 title "1 thread, back to back (median)" lc rgb "#223377", \
     "" using 4 title "F3 x 6, 1 thread" lc rgb "#66ccee", \
     "" using 5 title "F3 x 6, 4 threads" lc rgb "#228833", \
     "" using 0:6 axes x1y2 with points pt 7 ps 1.5 lc rgb "#aa0000" title "speed-up (goal 2.5)"
GP
echo "chart: $png"
