#!/usr/bin/env bash
# One end-to-end case of the program under its own Xvfb:
#   program:NAME  window, title, size, caption and object; every command key; Esc
#   close         a window-manager close request (WM_DELETE_WINDOW) ends it with 0
#   unusable      a non-3DS file, a 3DS file without a mesh, no file chooser:
#                 a message box each, Return dismisses it, exit code 0
#   cancel        a cancelled file chooser ends it with 0 and no message box
#   early-keys    keys pressed while the file chooser is open are dropped
#   zenity        the real zenity: the path typed into the dialog loads the model
#   nodisplay     no display: one line on stderr, exit code 1
# Needs VEDRIK_APP_DIR, VEDRIK_PROBE, VEDRIK_MODELS_DIR and VEDRIK_E2E_OUT.
set -uo pipefail
case_name=$1
out_dir="$VEDRIK_E2E_OUT/${case_name//:/-}"
rm -rf "$out_dir"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
model="$VEDRIK_MODELS_DIR/fels.3ds"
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

# Waits for the program's window and the first frames: the caption on the
# grey strip, the object in the image area.
main_window() {
  window=$(find_window 'Tessivar .*') || fail "no window appeared"
  # The search walks every window, and one that closes meanwhile (the file
  # chooser's) aborts it with BadWindow: a failed search is tried again.
  local i found=""
  for i in $(seq 20); do
    if xdotool search --class vedrik 2>/dev/null | grep -qx "$window"; then found=1; break; fi
    sleep 0.1
  done
  [ -n "$found" ] || fail "window $window is not of class vedrik"
  wait_for first-frame 10 '[ "$S_strip" = c8c8c8 ] && ((S_captionWhite > 2000 && S_captionDark > 100 && S_lit > 200))'
  # Keys go to the focused window; focus given while another window (the
  # file chooser) was closing could be lost with it.
  xdotool windowfocus "$window" 2>/dev/null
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
  wait_for mode-1 5 '[ "$S_strip" = 000000 ] && [ "$S_caption" != "$mode0" ] && ((S_captionWhite > 2000))'
  local mode1=$S_caption
  key space space space space space space space space space space space space
  wait_for thirteen-spaces 10 '[ "$S_caption" = "$mode0" ]'

  # F1 in mode 0: the trail keeps fading dots of earlier frames.
  wait_for dots 5 '((S_lit > 200))'
  local dots=$S_lit
  key F1
  wait_for trail-on 5 '((S_lit > 3 * '"$dots"'))'
  key F1
  wait_for trail-off 5 '((S_lit < 2 * '"$dots"'))'

  # F2: the built-in object, with far fewer vertices and so far fewer dots.
  local loadedDots=$S_lit
  key F2
  wait_for built-in 5 '((S_lit * 2 < '"$loadedDots"'))'
  local builtInDots=$S_lit

  # F4 and F3 on the built-in object, whose fixed tilt leaves its height
  # unchanged by the spin about the vertical axis: 0.8 and 1.2 times as high.
  local full small
  full=$(extent)
  key F4
  wait_for zoom-out 5 '(($(extent) * 10 < '"$full"' * 9))'
  small=$(extent)
  key F3
  wait_for zoom-in 5 '(($(extent) * 10 > '"$small"' * 11))'

  # F2 again: the loaded object, extracted anew.
  key F2
  wait_for loaded-again 5 '((S_lit > 2 * '"$builtInDots"'))'

  # Tab in mode 1: new light colours on the flat-shaded object. The spin
  # changes how much of each colour shows, hardly which colours: pixels in
  # colours that eight earlier frames never showed mean new lights. The
  # lights are random (seeded from the clock), and now and then a new set
  # lands mostly in colours the old one showed too (one run read 75 per
  # mille): each further Tab is another draw, and the test fails only when
  # four sets in a row bring nothing new, as they would if Tab did nothing.
  key space
  wait_for flat 5 '[ "$S_caption" = "$mode1" ] && ((S_lit > 5000))'
  local refs=() i
  for i in 1 2 3 4 5 6 7 8; do shot "flat-$i"; refs+=("$S_file"); sleep 0.05; done
  local fresh=0
  for i in 1 2 3 4; do
    key Tab
    if try_for "new-lights-$i" 3 '(( $("$VEDRIK_PROBE" novel "$S_file" "${refs[@]}") > 100 ))'; then
      fresh=1
      break
    fi
  done
  ((fresh)) || fail "new-lights: four Tabs never showed colours the first lights had not"

  # Esc ends it within two seconds with exit code 0.
  key Escape
  wait_exit 2
  [ "$app_rc" -eq 0 ] || fail "Esc: exit code $app_rc"
}

case_close() {
  start_display
  start_app "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  "$VEDRIK_PROBE" close "$window" || fail "could not send WM_DELETE_WINDOW"
  wait_exit 2
  [ "$app_rc" -eq 0 ] || fail "close request: exit code $app_rc"
}

# expect_message_box ARGS...: the program shows a message box; Return closes
# it and the program ends with 0.
expect_message_box() {
  start_app "$@"
  local box
  box=$(find_window 'Error') || fail "no message box for: $*"
  sleep 0.2  # the box maps before it takes keys
  xdotool windowfocus "$box" 2>/dev/null
  key Return
  wait_exit 5
  [ "$app_rc" -eq 0 ] || fail "after the message box: exit code $app_rc"
}

case_unusable() {
  start_display
  printf 'a text file, not a model\n' >"$work/notes.3ds"
  printf 'MM\006\000\000\000' >"$work/no-mesh.3ds"  # a main chunk and nothing in it
  expect_message_box "$VEDRIK_APP_DIR/vedrik" "$work/notes.3ds"
  expect_message_box "$VEDRIK_APP_DIR/vedrik" "$work/no-mesh.3ds"
  # Neither zenity nor kdialog on PATH.
  mkdir -p "$work/empty-path"
  expect_message_box env PATH="$work/empty-path" "$VEDRIK_APP_DIR/vedrik"
}

case_cancel() {
  start_display
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/zenity"
  chmod +x "$work/bin/zenity"
  start_app env PATH="$work/bin:$PATH" "$VEDRIK_APP_DIR/vedrik"
  # A message box would keep it waiting: ending at once means there was none.
  wait_exit 5
  [ "$app_rc" -eq 0 ] || fail "cancelled chooser: exit code $app_rc"
}

case_early_keys() {
  start_display
  mkdir -p "$work/bin"
  # A chooser that answers only once the keys have gone to the main window
  # (the test touches keys-sent), so a slow machine cannot reorder the two.
  printf '#!/bin/sh\nfor i in $(seq 200); do [ -e "%s/keys-sent" ] && break; /bin/sleep 0.1; done\nprintf "%%s\\n" "%s"\n' \
    "$work" "$model" >"$work/bin/zenity"
  chmod +x "$work/bin/zenity"
  start_app env PATH="$work/bin:$PATH" "$VEDRIK_APP_DIR/vedrik"
  window=$(find_window 'Tessivar .*') || fail "no window appeared"
  sleep 0.5  # a window just mapped takes no keys yet
  xdotool windowfocus "$window"
  key space space
  sleep 0.2  # let the server deliver them before the chooser answers
  touch "$work/keys-sent"
  # The first frames: mode 0 on the grey strip; a while later, still so.
  wait_for first-frame 10 '[ "$S_strip" = c8c8c8 ] && ((S_captionWhite > 2000 && S_captionDark > 100 && S_lit > 200))'
  local mode0=$S_caption
  sleep 0.5
  shot later
  [ "$S_strip" = c8c8c8 ] && [ "$S_caption" = "$mode0" ] || fail "a key pressed before the first frame was taken"
  xdotool windowfocus "$window"
  key space
  wait_for mode-1 5 '[ "$S_strip" = 000000 ] && [ "$S_caption" != "$mode0" ]'
  key Escape
  wait_exit 2
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_zenity() {
  command -v zenity >/dev/null && command -v xclip >/dev/null || { echo "zenity or xclip missing"; exit 77; }
  start_display
  start_app "$VEDRIK_APP_DIR/vedrik"
  local dialog
  dialog=$(find_window 'zenity' 15) || fail "the file chooser did not appear"
  sleep 0.5  # GTK takes keys once the dialog has drawn itself
  printf '%s' "$model" | xclip -selection clipboard
  xdotool windowfocus "$dialog"
  key ctrl+l
  sleep 0.3
  key ctrl+v
  sleep 0.3
  key Return
  # The dialog closes, then the model loads and the first frame shows.
  local i
  for i in $(seq 100); do
    xwininfo -id "$dialog" 2>/dev/null | grep -q 'Map State: IsViewable' || break
    sleep 0.1
  done
  xwininfo -id "$dialog" 2>/dev/null | grep -q 'Map State: IsViewable' && { shot dialog-stays; fail "the dialog did not close"; }
  main_window
  key Escape
  wait_exit 2
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$VEDRIK_APP_DIR/vedrik" "$model" >"$work/app.out" 2>"$work/app.err"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "exit code $rc"
  [ "$(wc -l <"$work/app.err")" -eq 1 ] && grep -q '^cannot open a window: .*; run it in a desktop session or under xvfb-run$' "$work/app.err" ||
    fail "message: $(cat "$work/app.err")"
}

case $case_name in
  program:*) case_program "${case_name#program:}" ;;
  close) case_close ;;
  unusable) case_unusable ;;
  cancel) case_cancel ;;
  early-keys) case_early_keys ;;
  zenity) case_zenity ;;
  nodisplay) case_nodisplay ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS ($case_name)"
