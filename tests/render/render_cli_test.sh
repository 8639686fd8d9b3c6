#!/usr/bin/env bash
# Usage: render_cli_test.sh VEDRIK_RENDER MODELS_DIR SAMPLE_MODEL
set -uo pipefail
render=$1
# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh" "$2" "$3"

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
refuses "both model and builtin" --builtin --model "$model"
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

# No output asked for: it draws, exits 0 and says on stderr that nothing was
# written; with one, nothing is said.
"$render" --builtin --frames 2 >"$work/out" 2>"$work/err" && grep -q "nothing written" "$work/err" &&
  [ "$(wc -l <"$work/err")" -eq 1 ] && ok || bad "no output: '$(cat "$work/err")'"
"$render" --builtin --frames 2 --raw "$work/one.raw" 2>"$work/err" && [ ! -s "$work/err" ] && ok ||
  bad "with --raw: '$(cat "$work/err")'"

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
"$render" --model "$model" --frames 2 --raw "$work/plain.raw" &&
  "$render" --model "$model" --frames 2 --keys "f3 f4" --raw "$work/zoom.raw" &&
  ! cmp -s "$work/plain.raw" "$work/zoom.raw" && ok || bad "f3 f4 changed nothing"
# Tab with a seed draws the same lights every run, and other lights than at start.
"$render" --builtin --mode 2 --keys tab --seed 77 --raw "$work/tab1.raw" &&
  "$render" --builtin --mode 2 --keys tab --seed 77 --raw "$work/tab2.raw" &&
  cmp -s "$work/tab1.raw" "$work/tab2.raw" && ! cmp -s "$work/tab1.raw" "$work/mode2.raw" && ok ||
  bad "seeded tab"
# F2 from the file model shows the built-in object.
"$render" --builtin --frames 5 --raw "$work/b.raw" &&
  "$render" --model "$model" --frames 5 --keys f2 --raw "$work/f2.raw" &&
  cmp -s "$work/b.raw" "$work/f2.raw" && ok || bad "f2 does not show the built-in object"

# Every flavour this processor runs accepts the option; SSE3 and AVX agree bit for bit.
for f in sse2 sse3 sse4.1 avx; do
  if grep -q -w "$( [ $f = sse4.1 ] && echo sse4_1 || echo $f )" /proc/cpuinfo; then
    "$render" --model "$model" --frames 30 --flavour $f --raw "$work/$f.raw" && ok || bad "flavour $f"
  fi
done
if [ -f "$work/sse3.raw" ] && [ -f "$work/avx.raw" ]; then
  cmp -s "$work/sse3.raw" "$work/avx.raw" && ok || bad "SSE3 and AVX frames differ"
fi

# --script: steps run in order after --keys, then --frames more frames, with the
# frame counter running on. Each run writes NAME.raw and NAME.depth.
shot() {
  local name=$1; shift
  "$render" "$@" --raw "$work/$name.raw" --depth "$work/$name.depth" 2>"$work/err" ||
    { bad "$name: exit $?: $(cat "$work/err")"; return 1; }
}
same() {  # same WHAT A B: both surfaces equal
  cmp -s "$work/$2.raw" "$work/$3.raw" && cmp -s "$work/$2.depth" "$work/$3.depth" && ok || bad "$1"
}
differ() {
  ! cmp -s "$work/$2.raw" "$work/$3.raw" && ok || bad "$1"
}
file=(--model "$model")
shot s_five "${file[@]}" --mode 2 --script 5 --frames 1 &&
  shot s_six "${file[@]}" --mode 2 --frames 6 &&
  shot s_one "${file[@]}" --mode 2 --frames 1 &&
  shot s_split "${file[@]}" --mode 2 --script "2 3" &&
  shot s_nine "${file[@]}" --mode 2 --script 5 --frames 4 &&
  shot s_keys9 "${file[@]}" --mode 2 --frames 9 && {
  same "--script 5 --frames 1 is not --frames 6" s_five s_six
  same "--script '2 3' (and the default one frame) is not --frames 6" s_split s_six
  same "--script 5 --frames 4 is not --frames 9" s_nine s_keys9
  differ "the script's frames did not turn the object" s_five s_one
}
# A mode change between frames: frames 0 to 2 in mode 0, then mode 1 from
# frame 3 on, ends like a run in mode 1 throughout (the trail is off).
shot s_modes "${file[@]}" --script "3 space 2" &&
  shot s_mode1 "${file[@]}" --mode 1 --frames 6 &&
  same "a mode changed by the script leaves a different last frame" s_modes s_mode1
# "space 3 f1 2": the trail starts after frame 2, not before frame 0.
shot s_trail "${file[@]}" --script "space 3 f1 2" --frames 0 &&
  shot s_trail_mode "${file[@]}" --mode 1 --script "3 f1 2" --frames 0 &&
  shot s_trail_keys "${file[@]}" --keys space --script "3 f1" --frames 2 &&
  shot s_trail_early "${file[@]}" --keys "space f1" --frames 5 && {
  same "space in a script is not --mode 1" s_trail s_trail_mode
  same "--frames after a script's last key" s_trail s_trail_keys
  differ "f1 in a script acts before the frames ahead of it" s_trail s_trail_early
}
# F2 in a script swaps models between frames, and back to the file again.
shot s_f2 "${file[@]}" --script "f2 2" &&
  shot s_builtin --builtin --frames 3 &&
  shot s_f2f2 "${file[@]}" --script "f2 2 f2 2" &&
  shot s_file5 "${file[@]}" --frames 5 && {
  same "f2 in a script does not show the built-in object" s_f2 s_builtin
  same "f2 twice in a script does not bring the file model back" s_f2f2 s_file5
}
# Tab in a script draws seeded lights like tab in --keys; an empty script is no script.
shot s_tab --builtin --mode 2 --seed 77 --script "tab" --frames 3 &&
  shot s_tabkeys --builtin --mode 2 --seed 77 --keys tab --frames 3 &&
  shot s_empty --builtin --mode 2 --script "" --frames 3 && {
  same "tab in a script is not tab in --keys" s_tab s_tabkeys
  differ "tab in a script changed nothing" s_tab s_empty
}

# A bad step: exit 2 and one line that names it.
for step in 0 1000001 -1 +2 0x10 3.0 f5 Tab; do
  "$render" --builtin --script "space 2 $step 3" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -F "'$step'" "$work/err"; then ok
  else bad "script step '$step': exit $rc, stderr: $(cat "$work/err")"; fi
done

# Model paths that are not usable model files: exit 2 at once with one line
# naming the path and why, under a small address space (the program itself
# needs some tens of MiB), so reading a device or a huge file would fail
# loudly instead. Sanitizer builds reserve far more, so there the limit is left out.
limit_kb=262144
if ! (ulimit -v $limit_kb; "$render" --builtin --raw "$work/limit.raw") 2>/dev/null; then
  echo "note: $render does not run within $limit_kb kB of address space; no limit"
  limit_kb=unlimited
fi
mkdir "$work/folder"
: >"$work/empty.3ds"
printf 'M' >"$work/one.3ds"
# A 3DS file by its signature (a file of another format goes to the importer,
# whose limits are its own).
printf 'MM' >"$work/sparse.3ds"
truncate -s 300M "$work/sparse.3ds"
mkfifo "$work/fifo.3ds"
have_socket=0
if command -v python3 >/dev/null &&
  python3 -c "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$work/socket.3ds" 2>/dev/null; then
  have_socket=1
fi
unusable() {  # unusable PROGRAM PATH REASON
  local program=$1 path=$2 reason=$3
  (ulimit -v $limit_kb; timeout 5 "$program" --model "$path" --raw "$work/none.raw" >"$work/out" 2>"$work/err")
  local rc=$?
  local name; name=$(basename "$program")
  if [ "$rc" -ne 2 ]; then bad "$name $path: exit $rc, wanted 2: $(cat "$work/err")"; return; fi
  if [ "$(wc -l <"$work/err")" -ne 1 ]; then bad "$name $path: stderr is not one line:"; cat "$work/err"; return; fi
  grep -q -F "$name: $path: $reason" "$work/err" && ok || bad "$name $path: $(cat "$work/err"), wanted '$reason'"
  [ ! -e "$work/none.raw" ] && ok || bad "$name $path: wrote an output"
}
cases=(
  "$work/folder|a folder"
  "/dev/zero|a device"
  "$work/fifo.3ds|a pipe"
  "$work/sparse.3ds|larger than the limit"
  "$work/empty.3ds|an empty file, not a 3DS file"
  "$work/one.3ds|only 1 byte long, not a 3DS file"
  "$work/missing.3ds|No such file or directory"
)
[ "$have_socket" -eq 1 ] && cases+=("$work/socket.3ds|a socket")
for c in "${cases[@]}"; do unusable "$render" "${c%%|*}" "${c#*|}"; done

finish
