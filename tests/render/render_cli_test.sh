#!/usr/bin/env bash
# Usage: render_cli_test.sh VEDRIK_RENDER MODELS_DIR
set -uo pipefail
render=$1; models=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# Exit code 2 and exactly one line on stderr.
refuses() {
  local what=$1; shift
  "$render" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then bad "$what: exit $rc, wanted 2"; return; fi
  if [ "$(wc -l <"$work/err")" -ne 1 ]; then bad "$what: stderr is not one line:"; cat "$work/err"; return; fi
  ok
}

printf 'MM' >"$work/tiny.3ds"
printf 'XX\x00\x00\x00\x00' >"$work/other.3ds"
refuses "no model" --frames 3
refuses "both model and builtin" --builtin --model "$models/fels.3ds"
refuses "unknown option" --builtin --colour red
refuses "mode out of range" --builtin --mode 13
refuses "mode not a number" --builtin --mode two
refuses "frames not a number" --builtin --frames -1
refuses "missing value" --builtin --png
refuses "unknown key" --builtin --keys "space f5"
refuses "seed out of range" --builtin --seed 65536
refuses "unknown flavour" --builtin --flavour mmx
refuses "missing file" --model "$work/none.3ds"
refuses "no 3DS signature" --model "$work/other.3ds"
refuses "no mesh inside" --model "$work/tiny.3ds"

if "$render" --help | grep -q -- "--keys"; then ok; else bad "--help does not explain --keys"; fi

# Raw outputs are exactly 1200 x 675 x 4 bytes; the PNG is a PNG.
if "$render" --builtin --frames 40 --raw "$work/dots.raw" --depth "$work/dots.depth" --png "$work/dots.png"; then
  [ "$(stat -c %s "$work/dots.raw")" -eq 3240000 ] && ok || bad "raw size"
  [ "$(stat -c %s "$work/dots.depth")" -eq 3240000 ] && ok || bad "depth size"
  [ "$(head -c 4 "$work/dots.png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] && ok || bad "PNG signature"
  # Mode 0: white dots (all four bytes 0xFF) on black, some of them.
  white=$(od -An -v -tx4 -w4 "$work/dots.raw" | grep -c ffffffff)
  other=$(od -An -v -tx4 -w4 "$work/dots.raw" | grep -v -c -e ffffffff -e 00000000)
  [ "$white" -gt 50 ] && [ "$other" -eq 0 ] && ok || bad "dots: $white white, $other other pixels"
else
  bad "built-in run failed"
fi

# Keys run in order as the keys would: two spaces give mode 2; F1 twice leaves the trail off.
"$render" --builtin --frames 3 --mode 2 --raw "$work/mode2.raw" &&
  "$render" --builtin --frames 3 --keys "space f1 space f1" --raw "$work/keys.raw" &&
  cmp -s "$work/mode2.raw" "$work/keys.raw" && ok || bad "--keys space space is not mode 2"
# F3 then F4 is not the start-up scale.
"$render" --model "$models/fels.3ds" --frames 2 --raw "$work/plain.raw" &&
  "$render" --model "$models/fels.3ds" --frames 2 --keys "f3 f4" --raw "$work/zoom.raw" &&
  ! cmp -s "$work/plain.raw" "$work/zoom.raw" && ok || bad "f3 f4 changed nothing"
# Tab with a seed draws the same lights every run, and other lights than at start.
"$render" --builtin --mode 2 --keys tab --seed 77 --raw "$work/tab1.raw" &&
  "$render" --builtin --mode 2 --keys tab --seed 77 --raw "$work/tab2.raw" &&
  cmp -s "$work/tab1.raw" "$work/tab2.raw" && ! cmp -s "$work/tab1.raw" "$work/mode2.raw" && ok ||
  bad "seeded tab"
# F2 from the file model shows the built-in object.
"$render" --builtin --frames 5 --raw "$work/b.raw" &&
  "$render" --model "$models/fels.3ds" --frames 5 --keys f2 --raw "$work/f2.raw" &&
  cmp -s "$work/b.raw" "$work/f2.raw" && ok || bad "f2 does not show the built-in object"

# Every flavour this processor runs accepts the option; SSE3 and AVX agree bit for bit.
for f in sse2 sse3 sse4.1 avx; do
  if grep -q -w "$( [ $f = sse4.1 ] && echo sse4_1 || echo $f )" /proc/cpuinfo; then
    "$render" --model "$models/fels.3ds" --frames 30 --flavour $f --raw "$work/$f.raw" && ok || bad "flavour $f"
  fi
done
if [ -f "$work/sse3.raw" ] && [ -f "$work/avx.raw" ]; then
  cmp -s "$work/sse3.raw" "$work/avx.raw" && ok || bad "SSE3 and AVX frames differ"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
