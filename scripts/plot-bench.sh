#!/usr/bin/env bash
# Draws the CSV tables of vedrik-bench as PNG charts with gnuplot, each beside
# its CSV under the same name (vedrik-bench.csv gives vedrik-bench.png). The
# header line tells the table:
#   per-mode table: median ms per frame by mode, one bar per flavour, the
#     machine's floor as a red dash over each mode; 1600 x 500 pixels per
#     model and zoom, the panels one under the other.
#   scaling table: speed-up over one thread by thread count, one line per mode
#     with its floor's speed-up dashed in the same colour, and the ideal line;
#     a row of panels per model and zoom, a panel per group of modes, each
#     860 x 480 pixels with its legend right of the plot; warnings in red
#     (below, awk_scaling).
# A file that is missing, empty, of another header or with a malformed row is
# an error (exit 1) naming the file and line, and leaves no PNG behind.
# Usage: scripts/plot-bench.sh FILE.csv...
set -euo pipefail

fail() { echo "plot-bench: $*" >&2; exit 1; }
[ $# -gt 0 ] || fail "usage: plot-bench.sh FILE.csv..."
command -v gnuplot >/dev/null || fail "gnuplot not found (Debian package gnuplot-nox, gnuplot-qt or gnuplot-x11)"

modes_header="model,zoom,scale,mode,name,flavour,threads,frames,render_ms,fps,clear_ms,passes_per_frame,covered_px_per_frame,mpixel_per_s,floor_ms,x_floor"
scaling_header="model,zoom,scale,mode,name,flavour,threads,frames,render_ms,speed_up,passes_per_frame,floor_ms,floor_speed_up"
# The same with the load of other work while each row was timed (since
# vedrik-bench measures it); tables without it are drawn without that warning.
scaling_load_header="$scaling_header,others_busy,processors"

# Reads the CSV rows (fields split at commas outside double quotes), checks
# each one, and prints the gnuplot program that draws them into OUT.
# Shared by both tables: the row checks, the blocks of one model and zoom in
# order of first appearance, and the colours.
awk_common='
function die(msg) { printf "plot-bench: %s: %s\n", FILENAME, msg > "/dev/stderr"; failed = 1; exit 1 }
function split_csv(line, out,    n, i, c, q, f) {
    n = 0; f = ""; q = 0
    for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (c == "\"") q = !q
        else if (c == "," && !q) { out[++n] = f; f = "" }
        else f = f c
    }
    if (q) die("line " NR ": unclosed quote")
    out[++n] = f
    return n
}
function is_number(s) { return s ~ /^[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$/ }
function is_count(s) { return s ~ /^[0-9]+$/ }
function need(ok, what) { if (!ok) die("line " NR ": " what " is not a number: \"" f[col[what]] "\"") }
function quote(s) { gsub(/["\\]/, "", s); return "\"" s "\"" }
function block_of(model, zoom, scale,    key) {
    key = model SUBSEP zoom
    if (!(key in block)) {
        block[key] = ++blocks
        block_title[blocks] = model ", F3 x " zoom " (scale " scale ")"
    }
    return block[key]
}
function mode_colour(m) { return mode_colours[m % 13 + 1] }
BEGIN {
    split("#4e79a7 #f28e2b #e15759 #76b7b2 #59a14f #edc948 #b07aa1 #ff9da7 #9c755f #8c8c00 #1b9e77 #d95f02 #7570b3", mode_colours, " ")
}
{ sub(/\r$/, "") }
NR == 1 {
    if ($0 != header) die("not a vedrik-bench " table " (first line \"" substr($0, 1, 60) "\", expected \"" header "\")")
    ncol = split(header, names, ",")
    for (i = 1; i <= ncol; i++) col[names[i]] = i
    next
}
/^[ \t]*$/ { next }
{
    n = split_csv($0, f)
    if (n != ncol) die("line " NR ": " n " fields, expected " ncol)
    need(is_count(f[col["zoom"]]), "zoom")
    need(is_count(f[col["mode"]]), "mode")
    need(is_count(f[col["threads"]]), "threads")
    need(is_count(f[col["frames"]]), "frames")
    need(is_number(f[col["render_ms"]]), "render_ms")
    need(is_number(f[col["floor_ms"]]), "floor_ms")
    if (f[col["flavour"]] == "") die("line " NR ": no flavour")
    rows++
}
'

awk_modes='
{
    b = block_of(f[col["model"]], f[col["zoom"]], f[col["scale"]])
    fl = f[col["flavour"]]; m = f[col["mode"]]
    if (!(fl in flavour)) { flavour[fl] = ++flavours; flavour_name[flavours] = fl }
    if (!((b, m) in mode_at)) { mode_at[b, m] = ++modes[b]; mode_label[b, modes[b]] = m " " f[col["name"]] }
    ms[b, mode_at[b, m], flavour[fl]] = f[col["render_ms"]]
    floor_ms[b, mode_at[b, m]] = f[col["floor_ms"]]
    threads = f[col["threads"]]; frames = f[col["frames"]]
}
END {
    if (failed) exit 1
    if (!rows) die("no rows after the header")
    split("#4e79a7 #f28e2b #59a14f #b07aa1 #76b7b2 #9c755f", spare, " ")
    for (k = 1; k <= flavours; k++) {
        name = tolower(flavour_name[k])
        colour[k] = name == "sse2" ? "#4e79a7" : name == "sse3" ? "#f28e2b" : name == "sse4.1" ? "#59a14f" : \
                    name == "avx" ? "#b07aa1" : spare[(k - 1) % 6 + 1]
    }
    w = 0.8 / flavours
    printf "set terminal pngcairo size 1600,%d font \"DejaVu Sans,11\" noenhanced\n", 500 * blocks
    printf "set output %s\n", quote(out)
    print "set style fill solid 1.0 noborder"
    printf "set boxwidth %g absolute\n", w
    print "set ylabel \"median ms per frame\""
    print "set yrange [0:*]"
    print "set grid ytics lc rgb \"#d0d0d0\""
    print "set key outside right top vertical"
    print "set xtics rotate by -20 nomirror"
    print "set border 3"
    print "set ytics nomirror"
    printf "set multiplot layout %d,1 title %s\n", blocks, \
        quote("vedrik-bench: ms per frame by mode and flavour, " frames " frames, " threads (threads == 1 ? " thread" : " threads"))
    for (b = 1; b <= blocks; b++) {
        printf "$B%d << EOD\n", b
        for (i = 1; i <= modes[b]; i++) {
            line = (i - 1) " " quote(mode_label[b, i])
            for (k = 1; k <= flavours; k++) line = line " " ((b, i, k) in ms ? ms[b, i, k] : "NaN")
            print line " " floor_ms[b, i]
        }
        print "EOD"
        printf "set title %s\n", quote(block_title[b])
        printf "set xrange [-0.6:%g]\n", modes[b] - 0.4
        printf "plot"
        for (k = 1; k <= flavours; k++)
            printf "%s $B%d using ($1%+g):%d%s with boxes lc rgb \"%s\" title %s", (k > 1 ? "," : ""), b, \
                (k - 1 - (flavours - 1) / 2) * w, k + 2, (k == 1 ? ":xtic(2)" : ""), colour[k], quote(flavour_name[k])
        printf ", $B%d using ($1-0.45):%d:(0.9):(0) with vectors nohead lw 3 lc rgb \"#d62728\" title \"floor\"\n", \
            b, flavours + 3
    }
    print "unset multiplot"
}
'

# The scaling chart: small multiples, one panel per model and zoom (a row)
# and group of modes (a column: the dots and lines, which are drawn on one
# thread; the shaded and textured triangles; the multi-layer modes), each
# with its own legend outside the plot, right of it. A panel whose modes
# include a speed-up below 0.95 (a mode slower on more threads than on one),
# or whose model and zoom were timed while other work kept the machine busy
# (the columns others_busy and processors; more than one processor and a
# tenth of them), says so in red in its top left corner, where no line runs
# (above the ideal one). The same rules as vedrik-bench's warnings.
awk_scaling='
function group_of(m) { return m == 0 || m == 9 || m == 11 || m == 12 ? 1 : m == 4 || m == 6 || m == 7 || m == 8 ? 3 : m <= 12 ? 2 : 4 }
BEGIN {
    group_name[1] = "dots and lines (one thread)"; group_name[2] = "shaded and textured triangles"
    group_name[3] = "multi-layer modes"; group_name[4] = "other modes"
}
{
    b = block_of(f[col["model"]], f[col["zoom"]], f[col["scale"]])
    m = f[col["mode"]]
    need(is_number(f[col["speed_up"]]), "speed_up")
    need(is_number(f[col["floor_speed_up"]]), "floor_speed_up")
    g = group_of(m + 0); used_group[g] = 1
    if (!((b, m) in mode_at)) {
        mode_at[b, m] = ++modes[b, g]; mode_no[b, g, modes[b, g]] = m; mode_label[b, g, modes[b, g]] = m " " f[col["name"]]
    }
    i = mode_at[b, m]
    # log axes: a speed-up of 0 (a time of 0) is left out
    su = f[col["speed_up"]] + 0 > 0 ? f[col["speed_up"]] : "NaN"
    fsu = f[col["floor_speed_up"]] + 0 > 0 ? f[col["floor_speed_up"]] : "NaN"
    points[b, g, i] = points[b, g, i] f[col["threads"]] " " su " " fsu "\n"
    t = f[col["threads"]] + 0
    if (t > 1 && f[col["speed_up"]] + 0 < 0.95) {
        if (!((b, g) in lowest) || f[col["speed_up"]] + 0 < lowest[b, g]) {
            lowest[b, g] = f[col["speed_up"]] + 0; lowest_at[b, g] = "mode " m " on " t
        }
        slower_count[b, g]++
    }
    if ("others_busy" in col) {
        need(is_number(f[col["others_busy"]]), "others_busy")
        need(is_count(f[col["processors"]]), "processors")
        if (f[col["others_busy"]] + 0 > busiest[b]) busiest[b] = f[col["others_busy"]] + 0
        processors = f[col["processors"]] + 0
    }
    if (!(t in count_seen)) { count_seen[t] = 1; counts = counts (counts == "" ? "" : ", ") t }
    if (t > max_threads) max_threads = t
    frames = f[col["frames"]]; flavour = f[col["flavour"]]
}
END {
    if (failed) exit 1
    if (!rows) die("no rows after the header")
    cols = 0
    for (g = 1; g <= 4; g++) if (g in used_group) column_group[++cols] = g
    printf "set terminal pngcairo size %d,%d font \"DejaVu Sans,11\" noenhanced\n", 860 * cols, 480 * blocks
    printf "set output %s\n", quote(out)
    print "set logscale xy 2"
    printf "set xrange [1:%d]\n", (max_threads > 1 ? max_threads : 2)
    printf "set xtics (%s)\n", counts
    printf "set yrange [*:%d]\n", (max_threads > 1 ? max_threads : 2)
    print "set ytics (\"1/4\" 0.25, \"1/2\" 0.5, 1, 2, 4, 8, 16, 32, 64, 128, 256)"
    print "set xlabel \"drawing threads\""
    print "set ylabel \"speed-up over one thread\""
    print "set grid lc rgb \"#d0d0d0\""
    print "set key outside right top vertical Left reverse samplen 2 width -2"
    printf "set multiplot layout %d,%d title %s\n", blocks, cols, \
        quote("vedrik-bench scaling: " flavour ", " frames " frames; dashed: the floor on as many threads; red: a warning")
    for (b = 1; b <= blocks; b++) {
        loaded = processors > 0 && busiest[b] > 1 && busiest[b] * 10 > processors
        for (c = 1; c <= cols; c++) {
            g = column_group[c]
            printf "set title %s\n", quote(block_title[b] " - " group_name[g])
            warning = ""
            if (slower_count[b, g] > 0)
                warning = slower_count[b, g] " speed-up" (slower_count[b, g] > 1 ? "s" : "") " below 0.95: slower" \
                          " than one thread\\n(least x " sprintf("%.2f", lowest[b, g]) ", " lowest_at[b, g] " threads)"
            if (loaded)
                warning = warning (warning == "" ? "" : "\\n") "under load: other work kept up to\\n" \
                          sprintf("%.1f", busiest[b]) " of " processors " processors busy"
            print "unset label 1"
            if (warning != "")
                printf "set label 1 \"%s\" at graph 0.02, graph 0.95 left tc rgb \"#d62728\" font \",10\" front\n", warning
            if (modes[b, g] == 0) {
                # this model and zoom lack the group: an empty panel keeps the grid in step
                print "set multiplot next"
                continue
            }
            printf "$B%d_%d << EOD\n", b, g
            for (i = 1; i <= modes[b, g]; i++) printf "%s\n\n", points[b, g, i]
            print "EOD"
            printf "plot x with lines dt 3 lw 1.5 lc rgb \"#808080\" title \"ideal\""
            for (i = 1; i <= modes[b, g]; i++) {
                colour = mode_colour(mode_no[b, g, i])
                printf ", $B%d_%d index %d using 1:2 with linespoints lw 2 pt 7 ps 1 lc rgb \"%s\" title %s", \
                    b, g, i - 1, colour, quote(mode_label[b, g, i])
                printf ", $B%d_%d index %d using 1:3 with lines dt 2 lw 1.5 lc rgb \"%s\" notitle", b, g, i - 1, colour
            }
            print ""
        }
    }
    print "unset multiplot"
}
'

# One function per chart: CHART CSV HEADER OUT prints the gnuplot program
# that draws CSV into OUT.
per_mode_chart() { awk -v header="$2" -v table="per-mode table" -v out="$3" "$awk_common$awk_modes" "$1"; }
scaling_chart() { awk -v header="$2" -v table="scaling table" -v out="$3" "$awk_common$awk_scaling" "$1"; }

for csv in "$@"; do
  [ -f "$csv" ] || fail "$csv: no such file"
  png="${csv%.csv}.png"
  rm -f "$png"  # a failed run keeps no chart of an earlier one
  [ -s "$csv" ] || fail "$csv: empty file"
  header=$(head -n 1 "$csv" | tr -d '\r')
  case "$header" in
    "$modes_header") chart=per_mode_chart ;;
    "$scaling_header" | "$scaling_load_header") chart=scaling_chart ;;
    *) fail "$csv: not a vedrik-bench CSV table (first line \"${header:0:60}\")" ;;
  esac
  partial="$png.partial"
  trap 'rm -f "$partial"' EXIT
  plot=$("$chart" "$csv" "$header" "$partial") || exit 1
  errors=$(gnuplot <<<"$plot" 2>&1) || fail "$csv: gnuplot failed: $errors"
  # gnuplot only warns about a plot it cannot draw (no valid points, say) and
  # still writes the picture: any message counts as a failure.
  [ -z "$errors" ] || fail "$csv: gnuplot: $errors"
  [ -s "$partial" ] || fail "$csv: gnuplot wrote no picture"
  mv -f "$partial" "$png"
  echo "plot-bench: $png"
done
