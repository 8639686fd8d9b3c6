#!/usr/bin/env bash
# Usage: render_simplify_test.sh VEDRIK_RENDER VEDRIK_3DS_WRITER
# vedrik-render on models too large for the store: refused without
# --simplify (exit 2, the engine's line), drawn with it (exit 0, the counts
# before and after on stdout), the same frames on every run, F2 back to the
# simplified model; a model that fits draws the same frames with the option
# as without it.
set -uo pipefail
render=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# A torus knot of 20000 vertices and 40000 faces in one 3DS object, and one
# of 4000 and 8000 that fits.
"$writer" --torus-knot "$work/large.3ds" --segments 400 --sides 50 >/dev/null || { echo "writer failed"; exit 1; }
"$writer" --torus-knot "$work/fits.3ds" --segments 200 --sides 20 >/dev/null || { echo "writer failed"; exit 1; }
# A torus of 200 x 100 quads, 40000 triangles, as an OBJ file.
awk 'BEGIN {
  pi = atan2(0, -1); n = 200; m = 100
  for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
    u = 2 * pi * i / n; v = 2 * pi * j / m
    printf "v %.6f %.6f %.6f\n", (4 + cos(v)) * cos(u), sin(v), (4 + cos(v)) * sin(u)
  }
  for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
    a = i * m + j + 1; b = ((i + 1) % n) * m + j + 1
    c = ((i + 1) % n) * m + (j + 1) % m + 1; d = i * m + (j + 1) % m + 1
    printf "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d
  }
}' >"$work/large.obj"

# lit FILE: the pixels of a raw frame that are not black.
lit() { od -An -v -tx4 -w4 "$1" | grep -v -c -e ' 00000000$' -e ' ff000000$'; }

for model in large.3ds large.obj; do
  path="$work/$model"
  case $model in
    *.3ds) counts="20000 vertices and 40000 faces" ;;
    *.obj) counts="20000 vertices and 40000 faces" ;;
  esac
  # Without the option: the refusal, one line.
  "$render" --model "$path" --mode 2 --raw "$work/none.raw" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -qxF "vedrik-render: $path: Model too large: $counts; at most 8333 of each." "$work/err" &&
    [ ! -e "$work/none.raw" ]; then ok
  else bad "$model without --simplify: exit $rc: $(cat "$work/err")"; fi

  # With it: drawn, and what was simplified said on stdout.
  if "$render" --model "$path" --simplify --mode 2 --frames 3 --raw "$work/a.raw" >"$work/out" 2>"$work/err"; then
    grep -q "^$path: 40000 faces and 20000 vertices simplified to [0-9]* faces and [0-9]* vertices" "$work/out" &&
      ok || bad "$model: stdout '$(cat "$work/out")'"
    after=$(sed -n 's/.* simplified to \([0-9]*\) faces and \([0-9]*\) vertices.*/\1 \2/p' "$work/out")
    read -r faces vertices <<<"$after"
    [ "${faces:-0}" -le 8333 ] && [ "${faces:-0}" -ge 7500 ] && [ "${vertices:-99999}" -le 8333 ] && ok ||
      bad "$model: simplified to '$after'"
    [ -s "$work/err" ] && bad "$model: stderr: $(cat "$work/err")" || ok
    n=$(lit "$work/a.raw")
    [ "$n" -gt 20000 ] && ok || bad "$model: only $n lit pixels"
    # The same again; F2 twice comes back to the simplified model.
    "$render" --model "$path" --simplify --mode 2 --frames 3 --raw "$work/b.raw" >/dev/null &&
      cmp -s "$work/a.raw" "$work/b.raw" && ok || bad "$model: two runs differ"
    "$render" --model "$path" --simplify --mode 2 --script "f2 1 f2" --frames 2 --raw "$work/c.raw" >/dev/null &&
      cmp -s "$work/a.raw" "$work/c.raw" && ok || bad "$model: F2 twice does not bring the simplified model back"
  else
    bad "$model with --simplify: exit $?: $(cat "$work/err")"
  fi
done

# A model that fits is never simplified.
"$render" --model "$work/fits.3ds" --mode 2 --frames 3 --raw "$work/plain.raw" &&
  "$render" --model "$work/fits.3ds" --simplify --mode 2 --frames 3 --raw "$work/opt.raw" >"$work/out" &&
  cmp -s "$work/plain.raw" "$work/opt.raw" && [ ! -s "$work/out" ] && ok ||
  bad "a model that fits: other frames or output with --simplify: $(cat "$work/out")"

"$render" --help | grep -q -- "--simplify" && ok || bad "--help does not explain --simplify"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
