#!/usr/bin/env bash
# scripts/plot-bench.sh on small tables in vedrik-bench's CSV format: each
# chart is a whole PNG of the size its panels give, its bars follow the times
# (the AVX rows of per_mode.csv take twice the SSE2 rows, so AVX's bars cover
# twice the area), the floor and every mode's line are drawn; a speed-up
# below 0.95 and a machine under load are warned of in red; and each broken
# table is refused with its reason, leaving no chart, not even one of an
# earlier run. Nothing is written but the charts.
# Usage: plot_bench_test.sh SOURCE-DIR
set -uo pipefail
src=$1
here=$src/tests/bench_charts
plot=$src/scripts/plot-bench.sh
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# "WIDTH HEIGHT" of a PNG that decodes whole, empty if it does not.
png_size() { identify -regard-warnings -format '%m %w %h' "$1" 2>/dev/null | sed -n 's/^PNG //p'; }
# The pixels of the exact colour RRGGBB.
pixels_of() {
  stream -map rgb -storage-type char "$1" - 2>/dev/null | od -An -v -tx1 -w3 | tr -d ' ' | grep -c "^$2\$"
}

cp "$here/per_mode.csv" "$here/scaling.csv" "$work/"
mkdir "$work/cwd"
if ! (cd "$work/cwd" && "$plot" "$work/per_mode.csv" "$work/scaling.csv") >"$work/out.log" 2>&1; then
  fail "the fixtures were not drawn: $(cat "$work/out.log")"
else
  [ -z "$(ls -A "$work/cwd")" ] || fail "files written into the current folder: $(ls -A "$work/cwd")"
  # Two models and zooms each: per-mode 1600 x 500 apiece, one under the
  # other; scaling a row of 860 x 480 panels apiece, one panel for each group
  # of modes the table holds (mode 9 of the lines, mode 10 of the triangles).
  [ "$(png_size "$work/per_mode.png")" = "1600 1000" ] ||
    fail "per_mode.png is not a 1600 x 1000 PNG: $(identify "$work/per_mode.png" 2>&1)"
  [ "$(png_size "$work/scaling.png")" = "1720 960" ] ||
    fail "scaling.png is not a 1720 x 960 PNG: $(identify "$work/scaling.png" 2>&1)"
  # No speed-up below 0.95 and no load: no warning, nothing in its red.
  [ "$(pixels_of "$work/scaling.png" d62728)" -eq 0 ] || fail "scaling.png warns of nothing in red"
  sse2=$(pixels_of "$work/per_mode.png" 4e79a7) avx=$(pixels_of "$work/per_mode.png" b07aa1)
  floor=$(pixels_of "$work/per_mode.png" d62728)
  echo "bar pixels: SSE2 $sse2, AVX $avx; floor pixels $floor"
  # Bars of twice the height, same width: about twice the area (the legend's
  # swatches and the bars' anti-aliased edges keep it from being exact).
  [ "$sse2" -gt 2000 ] && [ $((avx * 100 / sse2)) -ge 185 ] && [ $((avx * 100 / sse2)) -le 215 ] ||
    fail "AVX's bars ($avx pixels) are not twice SSE2's ($sse2 pixels)"
  [ "$floor" -gt 500 ] || fail "no floor drawn ($floor pixels of its colour)"
  for colour in 8c8c00 1b9e77; do  # modes 9 and 10
    n=$(pixels_of "$work/scaling.png" $colour)
    [ "$n" -gt 200 ] || fail "scaling.png: the line of colour #$colour is missing ($n pixels)"
  done
fi

# Warnings in red on the scaling chart: a mode slower on more threads than on
# one (one panel), and a table timed under load (the load columns; all the
# panels of its model and zoom). Each adds red text (anti-aliased: few pixels
# of the exact colour), the load in four panels more than the speed-up in one.
with_load() {  # with_load BUSY: the fixture with the load columns, BUSY processors busy of 15
  sed -e '1s/$/,others_busy,processors/' -e "2,\$s/\$/,$1,15/" "$here/scaling.csv"
}
with_load 0.30 >"$work/quiet.csv"
with_load 0.30 | sed -e 's/^\(sample.3ds,0,337,10,.*,AVX,4,50,\)0.500000,2.8000,/\11.600000,0.8750,/' >"$work/slower.csv"
with_load 9.50 >"$work/loaded.csv"
grep -q ',1.600000,0.8750,' "$work/slower.csv" || fail "slower.csv: the slow row was not planted"
if "$plot" "$work/quiet.csv" "$work/slower.csv" "$work/loaded.csv" >"$work/warn.log" 2>&1; then
  quiet=$(pixels_of "$work/quiet.png" d62728) slower=$(pixels_of "$work/slower.png" d62728)
  loaded=$(pixels_of "$work/loaded.png" d62728)
  echo "red warning pixels: quiet $quiet, slower $slower, under load $loaded"
  [ "$quiet" -eq 0 ] || fail "a quiet table with the load columns is drawn with a warning ($quiet red pixels)"
  [ "$slower" -gt 80 ] || fail "a speed-up below 0.95 is drawn without a warning ($slower red pixels)"
  [ "$loaded" -gt $((2 * slower)) ] || fail "a table under load is not warned in every panel ($loaded red pixels)"
else
  fail "the tables with the load columns were not drawn: $(cat "$work/warn.log")"
fi

# Broken tables: name, contents (printf format), a phrase of the error.
header=$(head -n 1 "$here/per_mode.csv")
row=$(sed -n 2p "$here/per_mode.csv")
cases=(
  "empty|| empty file"
  "header_only|$header\n|no rows after the header"
  "other_table|name,iterations,real_time\nBM_Clear,100,5.2\n|not a vedrik-bench CSV"
  "short_row|$header\n$row\nsample.3ds,0,337,10,\"Flat\",SSE2,1,50\n|line 3: 8 fields, expected 16"
  "cut_off|$header\n$row\nsample.3ds,0,337,10,\"Flat Sha|line 3: unclosed quote"
  "bad_number|$header\n${row/0.400000/n\/a}\n|line 2: render_ms is not a number"
  "bad_floor|$header\n${row/0.200000/}\n|line 2: floor_ms is not a number"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name contents phrase <<<"$c"
  printf "$contents" >"$work/$name.csv"
  printf 'stale' >"$work/$name.png"
  "$plot" "$work/$name.csv" >"$work/$name.log" 2>&1
  status=$?
  [ "$status" -ne 0 ] || fail "$name: accepted (exit 0)"
  grep -qF "$phrase" "$work/$name.log" || fail "$name: no \"$phrase\" in: $(cat "$work/$name.log")"
  ls "$work/$name".png* >/dev/null 2>&1 && fail "$name: a chart was left behind: $(ls "$work/$name".png*)"
done
"$plot" "$work/nowhere.csv" >"$work/nowhere.log" 2>&1 && fail "a missing file was accepted"
grep -qF "no such file" "$work/nowhere.log" || fail "missing file: $(cat "$work/nowhere.log")"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
