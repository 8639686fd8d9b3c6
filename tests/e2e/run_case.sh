#!/usr/bin/env bash
# One end-to-end case of the program under its own Xvfb:
#   program:NAME  window, title, size, caption and object; every command key; Esc
#   close         a window-manager close request (WM_DELETE_WINDOW) ends it with 0
#   unusable      a non-3DS file, a 3DS file without a mesh, a folder, a FIFO,
#                 a device, no file chooser: a message box each whose lines go
#                 to stderr too, Return dismisses it, exit code 1
#   signal        SIGINT, SIGTERM and SIGKILL with the start-up's message box,
#                 the box of H or the chooser of O up end the program at once,
#                 by the signal, box, chooser and window with it; so does
#                 SIGTERM in the frame loop
#   cancel        a cancelled file chooser ends it with 0 and no message box
#   early-keys    keys pressed while the file chooser is open are dropped
#   zenity        the real zenity: the path typed into the dialog loads the model
#   all-models    the real zenity: its "All models" filter lists an OBJ file that
#                 the 3ds filter hides, and the OBJ file loads
#   simplify      a model too large to show: the box offers Simplify and Quit;
#                 Quit (Esc) ends with 1, SIGTERM ends it and the box, Simplify
#                 (Return) shows the model
#   nodisplay     no display: one line on stderr, exit code 1
#   open          O opens another model (a stand-in chooser answers): shown as
#                 a start-up shows it, frame for frame; an unusable one gives a
#                 box and the model stays; F2 swaps with the built-in object
#   drop          a file dropped on the window (XDND) opens; of several the
#                 first, with a line; a folder is refused in a box
#   picture       F12's PNG is vedrik-render's of the same state, and never
#                 overwrites; an unwritable folder gives a box
#   numbers       F5 shows and hides the numbers line; the caption stays
#   flavours      F6 steps through the flavours: title and frames; a program
#                 of one flavour says so
#   difference    D: no magenta where the flavours agree, some where they differ
#   pause         P holds the frame with the processor idle, keys redraw it,
#                 . draws the next one
#   scale         --scale 2 doubles the window, pixel by pixel; a scale larger
#                 than the screen is refused with the largest that fits
#   keys          H shows the keys in a box, and keys pressed meanwhile are
#                 dropped (no second box); --help lists them
#   drop-tool     the XDND drop tool on its test target: one file, three (one
#                 given relative, one named with a space, a non-ASCII letter
#                 and a percent sign), a folder, four offered types; the paths
#                 SDL reports and the text/uri-list bytes exactly; a window
#                 found above or below the one named, the version spoken; a
#                 window without XdndAware, a refusal, a silent target, a
#                 failed drop and bad usage each with its exit code and message
# Needs VEDRIK_APP_DIR, VEDRIK_PROBE, VEDRIK_MODELS_DIR, VEDRIK_SAMPLE_MODEL,
# VEDRIK_RENDER, VEDRIK_DROP, VEDRIK_DROP_TARGET and VEDRIK_E2E_OUT.
set -uo pipefail
case_name=$1
out_dir="$VEDRIK_E2E_OUT/${case_name//:/-}"
rm -rf "$out_dir"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# The real model fels.3ds, or without it the sample model the build writes:
# the cases check what the program does with a model, not one model's frames.
model="$VEDRIK_MODELS_DIR/fels.3ds"
if [ ! -f "$model" ]; then
  echo "note: $model missing (set VEDRIK_MODELS_DIR); using $VEDRIK_SAMPLE_MODEL"
  model=$VEDRIK_SAMPLE_MODEL
fi
export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb

# The flavour a program runs here, or "" if this processor lacks it.
flavour_of() {
  local flags
  flags=$(grep -m1 '^flags' /proc/cpuinfo)
  has() { [[ " $flags " == *" $1 "* ]]; }
  case $1 in
    vedrik-sse2) echo SSE2 ;;
    vedrik-sse3) has pni && echo SSE3 ;;
    vedrik-sse4.1) has sse4_1 && echo SSE4.1 ;;
    vedrik-avx) has avx && echo AVX ;;
    vedrik) if has avx; then echo AVX; elif has sse4_1; then echo SSE4.1; elif has pni; then echo SSE3; else echo SSE2; fi ;;
  esac
}

# The search walks every window, and one that closes meanwhile (the file
# chooser's) aborts it with BadWindow: a failed search is tried again.
of_class_vedrik() { xdotool search --class vedrik 2>/dev/null | grep -qx "$1"; }

first_frame='[ "$S_strip" = c8c8c8 ] && ((S_captionWhite > 2000 && S_captionDark > 100 && S_lit > 200))'

# Waits for the program's window and the first frames: the caption on the
# grey strip, the object in the image area.
main_window() {
  window=$(find_window 'Tessivar [^:]*') || fail "no window appeared"
  poll 15 of_class_vedrik "$window" || fail "window $window is not of class vedrik"
  wait_for first-frame 60 "$first_frame"
  # Keys go to the focused window; focus given while another window (the
  # file chooser) was closing could be lost with it.
  focus "$window"
}

# Waits until the image area has shown two further frames after the last
# screenshot: every key waiting then would have been handled.
two_more_frames() {
  local before=$S_image
  wait_for next-frame 30 '[ "$S_image" != "'"$before"'" ]'
  before=$S_image
  wait_for frame-after 30 '[ "$S_image" != "'"$before"'" ]'
}

extent() { echo $((S_bottom - S_top)); }

case_program() {
  local program=$1 flavour
  flavour=$(flavour_of "$program")
  if [ -z "$flavour" ]; then
    # This processor cannot run it: one line naming those that do, exit 1.
    "$VEDRIK_APP_DIR/$program" "$model" 2>"$work/app.err"; local rc=$?
    [ "$rc" -eq 1 ] && [ "$(wc -l <"$work/app.err")" -eq 1 ] && grep -q 'programs that run here: vedrik-sse2' "$work/app.err" ||
      fail "$program on a processor without its instruction set: rc $rc, $(cat "$work/app.err")"
    return 0
  fi
  start_display
  start_app "$VEDRIK_APP_DIR/$program" "$model"
  main_window
  local title
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Tessivar $flavour" ] || fail "title '$title', not 'Tessivar $flavour'"
  local info
  info=$(xwininfo -id "$window")
  grep -q 'Width: 1200$' <<<"$info" && grep -q 'Height: 705$' <<<"$info" &&
    grep -q 'Absolute upper-left X:  0$' <<<"$info" && grep -q 'Absolute upper-left Y:  0$' <<<"$info" ||
    fail "window geometry: $info"
  local mode0=$S_caption

  # Space: the next caption on a strip painted black; thirteen come back round.
  key space
  wait_for mode-1 15 '[ "$S_strip" = 000000 ] && [ "$S_caption" != "$mode0" ] && ((S_captionWhite > 2000))'
  local mode1=$S_caption
  key space space space space space space space space space space space space
  wait_for thirteen-spaces 30 '[ "$S_caption" = "$mode0" ]'

  # F1 in mode 0: the trail keeps fading dots of earlier frames.
  wait_for dots 15 '((S_lit > 200))'
  local dots=$S_lit
  key F1
  wait_for trail-on 15 '((S_lit > 3 * '"$dots"'))'
  key F1
  wait_for trail-off 15 '((S_lit < 2 * '"$dots"'))'

  # F2: the built-in object, with far fewer vertices and so far fewer dots.
  local loadedDots=$S_lit
  key F2
  wait_for built-in 15 '((S_lit * 2 < '"$loadedDots"'))'
  local builtInDots=$S_lit

  # F4 and F3 on the built-in object, whose fixed tilt leaves its height
  # unchanged by the spin about the vertical axis: 0.8 and 1.2 times as high.
  local full small
  full=$(extent)
  key F4
  wait_for zoom-out 15 '(($(extent) * 10 < '"$full"' * 9))'
  small=$(extent)
  key F3
  wait_for zoom-in 15 '(($(extent) * 10 > '"$small"' * 11))'

  # F2 again: the loaded object, extracted anew.
  key F2
  wait_for loaded-again 15 '((S_lit > 2 * '"$builtInDots"'))'

  # Tab in mode 1: new light colours on the flat-shaded object. The spin
  # changes how much of each colour shows, hardly which colours: pixels in
  # colours that eight earlier frames never showed mean new lights (eight
  # different frames: each reference waits for the image to change). The
  # lights are random (seeded from the clock), and at times a new set
  # lands mostly in colours the old one showed too (one run read 75 per
  # mille): each further Tab is another draw, and the test fails only when
  # four sets in a row bring nothing new, as they would if Tab did nothing.
  key space
  wait_for flat 15 '[ "$S_caption" = "$mode1" ] && ((S_lit > 5000))'
  local refs=() i
  local previous=$S_image
  for i in 1 2 3 4 5 6 7 8; do
    wait_for "flat-$i" 15 '[ "$S_image" != "'"$previous"'" ]'
    refs+=("$S_file")
    previous=$S_image
  done
  local fresh=0
  for i in 1 2 3 4; do
    key Tab
    if try_for "new-lights-$i" 10 '(( $("$VEDRIK_PROBE" novel "$S_file" "${refs[@]}") > 100 ))'; then
      fresh=1
      break
    fi
  done
  ((fresh)) || fail "new-lights: four Tabs never showed colours the first lights had not"

  # Esc ends it with exit code 0.
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "Esc: exit code $app_rc"
}

case_close() {
  start_display
  start_app "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  "$VEDRIK_PROBE" close "$window" || fail "could not send WM_DELETE_WINDOW"
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "close request: exit code $app_rc"
}

# Return, once the box has the focus; given again should the box still be
# there a while later (a box just mapped may not take keys yet).
return_closes() {
  focused "$1" && key Return
  poll 5 not_viewable "$1"
}

# expect_message_box FIRST-LINE SECOND-LINE ARGS...: the program shows a
# message box, and its lines on stderr, each matching its glob pattern (''
# for no second line). Return closes the box and the
# program ends with exit code 1.
expect_message_box() {
  local first=$1 second=$2
  shift 2
  start_app "$@"
  local box
  box=$(find_window 'Error') || fail "no message box for: $*"
  # The lines are written before the box is shown.
  local lines=()
  mapfile -t lines <"$work/app.err"
  if [ -n "$second" ]; then
    [ "${#lines[@]}" -eq 2 ] && [[ ${lines[0]} == $first ]] && [[ ${lines[1]} == $second ]]
  else
    [ "${#lines[@]}" -eq 1 ] && [[ ${lines[0]} == $first ]]
  fi || fail "for $*: stderr '$(cat "$work/app.err")', not '$first' / '$second'"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  wait_exit 15
  [ "$app_rc" -eq 1 ] || fail "after the message box: exit code $app_rc"
}

# SDL draws its message box with an X core font; without one it shows none.
# (The list is taken whole first: with pipefail, `xlsfonts | grep -q .` fails
# whenever grep stops reading before xlsfonts has written everything.)
need_box_font() {
  local fonts
  fonts=$(xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' 2>/dev/null)
  [ -n "$fonts" ] ||
    { echo "no X core font for the message box on this X server (install xfonts-base)"; exit 77; }
}

case_unusable() {
  start_display
  need_box_font
  local app="$VEDRIK_APP_DIR/vedrik" read_error="Not an 3ds file or read error."
  printf 'a text file, not a model\n' >"$work/notes.3ds"
  printf 'MM\006\000\000\000' >"$work/no-mesh.3ds"  # a main chunk and nothing in it
  mkdir -p "$work/folder.3ds"
  mkfifo "$work/pipe.3ds"
  expect_message_box "$read_error" "$work/notes.3ds: not a 3DS file*" "$app" "$work/notes.3ds"
  expect_message_box "The file holds no triangle mesh." "$work/no-mesh.3ds: a 3DS file, but *" "$app" "$work/no-mesh.3ds"
  expect_message_box "$read_error" "$work/folder.3ds: a folder, not a file" "$app" "$work/folder.3ds"
  # A FIFO with no writer, and a device, must not hold the program up.
  expect_message_box "$read_error" "$work/pipe.3ds: a pipe (FIFO), not a regular file" "$app" "$work/pipe.3ds"
  # What neither begins like a 3DS file nor is named so has the other first line.
  expect_message_box "Could not read the model." "/dev/zero: a device, not a regular file" "$app" /dev/zero
  # Neither zenity nor kdialog on PATH.
  mkdir -p "$work/empty-path"
  expect_message_box "No file chooser found: install zenity*" '' env PATH="$work/empty-path" "$app"
}

# The process's state letter from /proc, "" once it is gone.
process_state() { sed -n 's/^[0-9]* ([^)]*) \([A-Z]\).*/\1/p' "/proc/$1/stat" 2>/dev/null; }

# ended_by SIGNAL WHAT PID...: the program ended at once, by SIGNAL (a
# shell's 128 + its number), its window and its boxes with it, and none of
# the processes PID (the box's, the chooser) left running.
ended_by() {
  local signal=$1 what=$2 child state
  shift 2
  wait_exit 15
  [ "$app_rc" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal with $what: exit code $app_rc"
  poll 15 no_window 'Error|Keys|Tessivar .*' || fail "SIG$signal with $what: a box or the window stayed on screen"
  for child in "$@"; do
    poll 15 eval 'state=$(process_state '"$child"'); [ -z "$state" ] || [ "$state" = Z ]' ||
      fail "SIG$signal with $what: the process $child is left running ($(process_state "$child"))"
  done
}

case_signal() {
  start_display
  need_box_font
  mkfifo "$work/pipe.3ds"
  # A chooser that stays up until something ends it, and says who it is.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho $$ >"%s/chooser.part"\n/bin/mv "%s/chooser.part" "%s/chooser.pid"\nexec /bin/sleep 300\n' \
    "$work" "$work" "$work" >"$work/bin/zenity"
  chmod +x "$work/bin/zenity"
  local signal box children chooser
  for signal in INT TERM KILL; do
    # A program started in the background ignores SIGINT unless told not to.
    # The message box of a model that cannot be shown, at start-up.
    start_app env --default-signal=INT "$VEDRIK_APP_DIR/vedrik" "$work/pipe.3ds"
    box=$(find_window 'Error') || fail "no message box"
    children=$(cat "/proc/$app_pid/task/$app_pid/children" 2>/dev/null)
    kill -s "$signal" "$app_pid"
    ended_by "$signal" "the start-up's box" $children
    # The box of H, while running.
    start_app env --default-signal=INT "$VEDRIK_APP_DIR/vedrik" "$model"
    main_window
    key h
    box=$(find_window 'Keys') || fail "no box of keys"
    children=$(cat "/proc/$app_pid/task/$app_pid/children" 2>/dev/null)
    kill -s "$signal" "$app_pid"
    ended_by "$signal" "the box of H" $children
    # The chooser of O, while running.
    rm -f "$work/chooser.pid"
    start_app env --default-signal=INT PATH="$work/bin:$PATH" "$VEDRIK_APP_DIR/vedrik" "$model"
    main_window
    key o
    poll 30 test -s "$work/chooser.pid" || fail "the chooser did not start"
    chooser=$(cat "$work/chooser.pid")
    kill -s "$signal" "$app_pid"
    ended_by "$signal" "the chooser up" "$chooser"
  done
  # In the frame loop, with nothing open, the same rule.
  start_app env --default-signal=INT "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  kill -s TERM "$app_pid"
  ended_by TERM "nothing open"
}

case_cancel() {
  start_display
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/zenity"
  chmod +x "$work/bin/zenity"
  start_app env PATH="$work/bin:$PATH" "$VEDRIK_APP_DIR/vedrik"
  # A message box would keep it waiting: ending means there was none.
  wait_exit 30
  [ "$app_rc" -eq 0 ] || fail "cancelled chooser: exit code $app_rc"
}

case_early_keys() {
  start_display
  mkdir -p "$work/bin"
  # A chooser that answers only once the keys have gone to the main window
  # (the test touches keys-sent), so a slow machine cannot reorder the two.
  printf '#!/bin/sh\nfor i in $(seq 900); do [ -e "%s/keys-sent" ] && break; /bin/sleep 0.1; done\nprintf "%%s\\n" "%s"\n' \
    "$work" "$model" >"$work/bin/zenity"
  chmod +x "$work/bin/zenity"
  start_app env PATH="$work/bin:$PATH" "$VEDRIK_APP_DIR/vedrik"
  window=$(find_window 'Tessivar [^:]*') || fail "no window appeared"
  focus "$window"
  key space space
  # A repaint asked for after the keys: once the program has painted over
  # the black mark, it has read the keys too, before the chooser answers.
  "$VEDRIK_PROBE" expose "$window" || fail "could not expose the window"
  wait_for keys-read 30 '[ "$S_mark" = c8c8c8 ]'
  touch "$work/keys-sent"
  # The first frames: mode 0 on the grey strip; two frames later, still so.
  wait_for first-frame 60 "$first_frame"
  local mode0=$S_caption
  two_more_frames
  [ "$S_strip" = c8c8c8 ] && [ "$S_caption" = "$mode0" ] || fail "a key pressed before the first frame was taken"
  focus "$window"
  key space
  wait_for mode-1 15 '[ "$S_strip" = 000000 ] && [ "$S_caption" != "$mode0" ]'
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

type_path() {
  focused "$1" || return 1
  xdotool key --delay 200 ctrl+l ctrl+a ctrl+v Return
  poll 5 not_viewable "$1"
}

case_zenity() {
  command -v zenity >/dev/null && command -v xclip >/dev/null || { echo "zenity or xclip missing"; exit 77; }
  start_display
  start_app "$VEDRIK_APP_DIR/vedrik"
  dialog=$(find_window 'Tessivar .*: open a model' 60) || fail "the file chooser did not appear"
  printf '%s' "$model" | xclip -selection clipboard
  # The path into the location field, and Return: tried again until the
  # dialog closes, since GTK takes keys only once it has drawn itself and
  # opens the field a moment after Ctrl+L.
  poll 90 type_path "$dialog" || { shot dialog-stays; fail "the dialog did not close"; }
  # The model loads and the first frame shows.
  main_window
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

# write_torus_obj FILE RINGS SIDES: a torus as an OBJ file, RINGS x SIDES
# vertices and twice as many triangles.
write_torus_obj() {
  awk -v n="$2" -v m="$3" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
      u = 2 * pi * i / n; v = 2 * pi * j / m
      printf "v %.6f %.6f %.6f\n", (4 + cos(v)) * cos(u), sin(v), (4 + cos(v)) * sin(u)
    }
    for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
      a = i * m + j + 1; b = ((i + 1) % n) * m + j + 1
      c = ((i + 1) % n) * m + (j + 1) % m + 1; d = i * m + (j + 1) % m + 1
      printf "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d
    }
  }' >"$1"
}

# dark_in_list FILE: the dark pixels of the chooser's file list (the dialog
# at (0, 0), its list right of the places and below the column titles), in
# S_dark: none while the list is empty, a few hundred for a file's row.
dark_in_list() {
  S_dark=$(convert "$1" -crop "$((dialog_w - 220))x$((dialog_h - 220))+180+66" +repage -colorspace Gray \
    -threshold 60% -negate -format '%[fx:round(mean*w*h)]' info:)
}

case_all_models() {
  command -v zenity >/dev/null && command -v xclip >/dev/null || { echo "zenity or xclip missing"; exit 77; }
  start_display
  mkdir -p "$work/models"
  write_torus_obj "$work/models/torus.obj" 60 30
  start_app "$VEDRIK_APP_DIR/vedrik"
  dialog=$(find_window 'Tessivar .*: open a model' 60) || fail "the file chooser did not appear"
  # The largest of the windows of the dialog's title is the dialog.
  local geometry
  geometry=$(xwininfo -root -children | sed -n 's/^ *0x[0-9a-f]* "Tessivar [^"]*: open a model": .* \([0-9]*\)x\([0-9]*\)+0+0 .*/\1 \2/p' |
    sort -n | tail -1)
  read -r dialog_w dialog_h <<<"$geometry"
  [ -n "$dialog_w" ] || fail "no geometry for the dialog"
  # Into the models folder: under the 3ds filter, first and selected, its
  # list stays empty.
  printf '%s/' "$work/models" | xclip -selection clipboard
  poll 90 type_folder "$dialog" || { shot dialog; fail "the dialog did not open the folder"; }
  wait_for folder-empty 30 'dark_in_list "$S_file"; ((S_dark == 0))'
  # The filter list is at the dialog's lower right; a turn of the wheel
  # over it selects the next filter, "All models", which shows the OBJ file.
  xdotool mousemove $((dialog_w - 88)) $((dialog_h - 70)) click 5
  wait_for obj-listed 30 'dark_in_list "$S_file"; ((S_dark > 100))'
  printf '%s' "$work/models/torus.obj" | xclip -selection clipboard
  poll 90 type_path "$dialog" || { shot dialog-stays; fail "the dialog did not close"; }
  # The model loads: its vertex dots, and shaded in mode 2.
  main_window
  key space space
  wait_for shaded 30 '((S_lit > 20000))'
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

# Types the folder into the location field and opens it: done once the
# list under the path bar has changed (the dialog stays).
type_folder() {
  focused "$1" || return 1
  xdotool key --delay 200 ctrl+l ctrl+a ctrl+v Return
  return 0
}

escape_closes() {
  focused "$1" && key Escape
  poll 5 not_viewable "$1"
}

case_simplify() {
  start_display
  need_box_font
  # 20 000 vertices and 40 000 faces: more than the 8333 of each shown.
  write_torus_obj "$work/large.obj" 200 100
  local first="Model too large: 20000 vertices and 40000 faces; at most 8333 of each."
  local second="$work/large.obj: *cannot be shown"
  local box lines=()
  # Quit (Esc): the refusal's two lines on stderr, exit code 1.
  start_app "$VEDRIK_APP_DIR/vedrik" "$work/large.obj"
  box=$(find_window 'Error' 90) || fail "no message box"
  mapfile -t lines <"$work/app.err"
  [ "${#lines[@]}" -eq 2 ] && [[ ${lines[0]} == "$first" ]] && [[ ${lines[1]} == $second ]] ||
    fail "stderr '$(cat "$work/app.err")'"
  poll 30 escape_closes "$box" || fail "Esc did not close the message box"
  wait_exit 15
  [ "$app_rc" -eq 1 ] || fail "Quit: exit code $app_rc"
  # SIGTERM while the choice is shown ends the program, box and window with it.
  start_app "$VEDRIK_APP_DIR/vedrik" "$work/large.obj"
  box=$(find_window 'Error' 90) || fail "no message box"
  kill -s TERM "$app_pid"
  wait_exit 15
  [ "$app_rc" -eq 143 ] || fail "SIGTERM during the choice: exit code $app_rc"
  poll 15 no_window 'Error|Tessivar .*' || fail "SIGTERM: the box or the window stayed on screen"
  # Simplify (Return): the model, simplified to fit, with its dots, F2 to the
  # built-in object and back to it, and shaded; --fps says what was done.
  start_app "$VEDRIK_APP_DIR/vedrik" --fps "$work/large.obj"
  box=$(find_window 'Error' 90) || fail "no message box"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  main_window
  grep -q "^$work/large.obj: 40000 faces and 20000 vertices simplified to [0-9]* faces" "$work/app.out" ||
    fail "--fps output: $(cat "$work/app.out")"
  local dots=$S_lit
  key F2
  wait_for built-in 15 '((S_lit * 2 < '"$dots"'))'
  local builtInDots=$S_lit
  key F2
  wait_for loaded-again 15 '((S_lit > 2 * '"$builtInDots"'))'
  key space space
  wait_for shaded 30 '((S_lit > 20000))'
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$VEDRIK_APP_DIR/vedrik" "$model" >"$work/app.out" 2>"$work/app.err"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "exit code $rc"
  [ "$(wc -l <"$work/app.err")" -eq 1 ] && grep -q '^cannot open a window: .*; run it in a desktop session or under xvfb-run$' "$work/app.err" ||
    fail "message: $(cat "$work/app.err")"
}

# shellcheck source=test_bed_cases.sh
source "$(dirname "$0")/test_bed_cases.sh"
# shellcheck source=drop_tool_case.sh
source "$(dirname "$0")/drop_tool_case.sh"

case $case_name in
  program:*) case_program "${case_name#program:}" ;;
  close) case_close ;;
  unusable) case_unusable ;;
  signal) case_signal ;;
  cancel) case_cancel ;;
  early-keys) case_early_keys ;;
  zenity) case_zenity ;;
  all-models) case_all_models ;;
  simplify) case_simplify ;;
  nodisplay) case_nodisplay ;;
  open) case_open ;;
  drop) case_drop ;;
  picture) case_picture ;;
  numbers) case_numbers ;;
  flavours) case_flavours ;;
  difference) case_difference ;;
  pause) case_pause ;;
  scale) case_scale ;;
  keys) case_keys ;;
  drop-tool) case_drop_tool ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS ($case_name)"
