# The cases of the test bed's keys and options, sourced by run_case.sh after
# lib.sh: open, picture, numbers, flavours, difference, pause, scale, keys.
# Many of them check a frame exactly: F12 writes the frame shown, paused, and
# its name gives the model, the mode and the frame counter, so vedrik-render
# ($VEDRIK_RENDER) can draw the same state for a byte comparison.

# write_octahedron_obj FILE: a small closed model of another format.
write_octahedron_obj() {
  cat >"$1" <<'EOF'
v 1 0 0
v -1 0 0
v 0 1.4 0
v 0 -1.4 0
v 0 0 1
v 0 0 -1
f 1 3 5
f 3 2 5
f 2 4 5
f 4 1 5
f 3 1 6
f 2 3 6
f 4 2 6
f 1 4 6
EOF
}

# A file chooser that answers each run with the next line of
# $work/answers, and cancels once they are used up.
make_chooser() {
  mkdir -p "$work/bin"
  : >"$work/answers"
  cat >"$work/bin/zenity" <<EOF
#!/bin/sh
line=\$(head -n 1 "$work/answers")
sed -i 1d "$work/answers"
[ -n "\$line" ] || exit 1
printf '%s\n' "\$line"
EOF
  chmod +x "$work/bin/zenity"
}

# The pictures of F12 go to $work/pictures (XDG_PICTURES_DIR).
pictures="$work/pictures"
picture_count() { find "$pictures" -name '*.png' | wc -l; }
# wait_picture N: waits until there are N pictures; sets picture to the newest.
wait_picture() {
  poll 30 eval '[ "$(picture_count)" -ge '"$1"' ]' || fail "no picture number $1 in $pictures: $(ls "$pictures")"
  picture=$(ls -t "$pictures"/*.png | head -1)
}

# picture_mode PNG, picture_frames PNG, picture_flavour PNG: the mode, the
# frame's number since start and the flavour option a picture's name gives.
picture_mode() { sed -n 's/.*-mode\([0-9]*\)-frame[0-9]*-.*/\1/p' <<<"$(basename "$1")"; }
picture_frames() { sed -n 's/.*-mode[0-9]*-frame\([0-9]*\)-.*/\1/p' <<<"$(basename "$1")"; }
picture_flavour() { sed -n 's/.*-mode[0-9]*-frame[0-9]*-\([a-z0-9.]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$(basename "$1")"; }

# The --flavour option of a flavour's name.
flavour_option() { case $1 in SSE2) echo sse2 ;; SSE3) echo sse3 ;; SSE4.1) echo sse4.1 ;; AVX) echo avx ;; esac; }

# render_matches PNG ARGS...: the picture is the PNG vedrik-render writes with
# ARGS.
render_matches() {
  local png=$1
  shift
  "$VEDRIK_RENDER" "$@" --png "$work/render.png" >/dev/null || fail "vedrik-render $* failed"
  cmp -s "$png" "$work/render.png" || fail "$png differs from the PNG of vedrik-render $*"
}

# same_as_render PNG MODEL FLAVOUR [KEYS]: the picture is the PNG that
# vedrik-render writes for what its name gives (the mode, the frames since
# start and the flavour, which must be FLAVOUR, its name: AVX, ...), the
# model and key commands other than Space.
same_as_render() {
  local mode frames flavour
  mode=$(picture_mode "$1")
  frames=$(picture_frames "$1")
  flavour=$(picture_flavour "$1")
  [ -n "$mode" ] && [ -n "$frames" ] || fail "picture name $(basename "$1") gives no mode and frame number"
  [ "$flavour" = "$(flavour_option "$3")" ] || fail "picture name $(basename "$1") names the flavour '$flavour', not $3"
  render_matches "$1" --model "$2" --flavour "$flavour" --mode $((10#$mode)) --keys "${4:-}" --frames $((10#$frames))
}

# Paused, and the frame shown stays: two screenshots a while apart agree.
wait_paused() {
  local before
  shot paused
  paused_last=$S_image
  # The frame in flight when P arrived, and the strip's "paused", may still
  # come after the first shot: held is two shots in a row alike.
  wait_for held 15 '[ "$S_image" = "$paused_last" ] || { paused_last=$S_image; false; }'
  before=$S_image
  sleep 0.5
  shot still-held
  [ "$S_image" = "$before" ] || fail "the frame changed while paused"
}

# The processor time (user and system, in clock ticks) the program has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }

stdout_has() { grep -qF -- "$1" "$work/app.out"; }

case_open() {
  start_display
  need_box_font
  mkdir -p "$pictures"
  write_octahedron_obj "$work/octahedron.obj"
  printf 'not a model at all\n' >"$work/notes.obj"
  make_chooser
  local flavour
  flavour=$(flavour_of vedrik)
  start_app env PATH="$work/bin:$PATH" XDG_PICTURES_DIR="$pictures" "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  # Mode 1, then O: the octahedron replaces the model as a start-up would
  # show it, in the same mode, with the frame counter running on.
  key space
  echo "$work/octahedron.obj" >>"$work/answers"
  key o
  wait_for octahedron 30 '((S_lit > 2000))'
  key p
  wait_paused
  key F12
  wait_picture 1
  case $(basename "$picture") in octahedron-mode01-frame*.png) ;; *) fail "picture named $(basename "$picture")" ;; esac
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  # A file that cannot be shown: the box with its reason, and the
  # octahedron stays on screen, the program running on.
  echo "$work/notes.obj" >>"$work/answers"
  key o
  local box
  box=$(find_window 'Error' 60) || fail "no message box for an unusable file"
  grep -q "^Could not read the model.$" "$work/app.err" && grep -q "^$work/notes.obj: " "$work/app.err" ||
    fail "stderr: $(cat "$work/app.err")"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  focus "$window"
  key F12
  wait_picture 2
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  # F2: the built-in object, then the octahedron again.
  key F2
  key F12
  wait_picture 3
  case $(basename "$picture") in built-in-mode01-*.png) ;; *) fail "F2: picture named $(basename "$picture")" ;; esac
  key F2
  key F12
  wait_picture 4
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  # A cancelled chooser changes nothing.
  key o
  key F12
  wait_picture 5
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  # A model too large: the box offers Simplify and Cancel. Cancel (Esc)
  # keeps the octahedron; Simplify (Return) shows the model simplified.
  write_torus_obj "$work/large.obj" 200 100
  echo "$work/large.obj" >>"$work/answers"
  key o
  box=$(find_window 'Error' 90) || fail "no message box for a model too large"
  grep -q "^Model too large: 20000 vertices and 40000 faces; at most 8333 of each.$" "$work/app.err" ||
    fail "stderr: $(cat "$work/app.err")"
  poll 30 escape_closes "$box" || fail "Esc did not close the message box"
  focus "$window"
  key F12
  wait_picture 6
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  echo "$work/large.obj" >>"$work/answers"
  key o
  box=$(find_window 'Error' 90) || fail "no message box for a model too large"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  focus "$window"
  key F12
  wait_picture 7
  case $(basename "$picture") in large-mode01-*.png) ;; *) fail "after Simplify: picture named $(basename "$picture")" ;; esac
  render_matches "$picture" --model "$work/large.obj" --simplify --flavour "$(flavour_option "$flavour")" --mode 1 \
    --frames $((10#$(picture_frames "$picture")))
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_drop() {
  [ -x "${VEDRIK_DROP:-}" ] || { echo "the drop tool is not built"; exit 77; }
  start_display
  need_box_font
  mkdir -p "$pictures" "$work/a folder"
  write_octahedron_obj "$work/octahedron.obj"
  local flavour
  flavour=$(flavour_of vedrik)
  start_app env XDG_PICTURES_DIR="$pictures" "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  key space
  "$VEDRIK_DROP" "$window" "$work/octahedron.obj" || fail "the drop was refused"
  wait_for octahedron 30 '((S_lit > 2000))'
  key p
  wait_paused
  key F12
  wait_picture 1
  same_as_render "$picture" "$work/octahedron.obj" "$flavour"
  # Several files: the first is opened, and a line says so.
  key p
  "$VEDRIK_DROP" "$window" "$model" "$work/octahedron.obj" "$work/notes.txt" || fail "the drop of three was refused"
  poll 30 stdout_has "3 files dropped; opening the first, $model" || fail "stdout: $(cat "$work/app.out")"
  # A folder: refused in words, in a box; the program runs on.
  "$VEDRIK_DROP" "$window" "$work/a folder" || fail "the drop of a folder was refused"
  local box
  box=$(find_window 'Error' 60) || fail "no message box for a folder"
  grep -q "^$work/a folder: a folder, not a file$" "$work/app.err" || fail "stderr: $(cat "$work/app.err")"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  focus "$window"
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_picture() {
  start_display
  need_box_font
  mkdir -p "$pictures"
  local flavour
  flavour=$(flavour_of vedrik)
  start_app env XDG_PICTURES_DIR="$pictures" "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  # Mode 3 zoomed in: F12's PNG against vedrik-render's.
  key space space space F3
  key p
  wait_paused
  key F12
  wait_picture 1
  poll 15 stdout_has "saved $picture" || fail "no line names $picture: $(cat "$work/app.out")"
  same_as_render "$picture" "$model" "$flavour" "f3"
  # The same frame again: a second file; the first keeps its bytes.
  cp "$picture" "$work/first.png"
  key F12
  wait_picture 2
  cmp -s "$work/first.png" "$(ls -tr "$pictures"/*.png | head -1)" || fail "the first picture was overwritten"
  [ "$(ls "$pictures" | grep -c -- '-2.png$')" -eq 1 ] || fail "no -2 file: $(ls "$pictures")"
  key Escape
  wait_exit 15
  # A folder that cannot be written: the box with the reason; it runs on.
  start_app env XDG_PICTURES_DIR=/proc "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  key F12
  local box
  box=$(find_window 'Error' 60) || fail "no message box for an unwritable folder"
  grep -q "/proc" "$work/app.err" || fail "stderr: $(cat "$work/app.err")"
  poll 30 return_closes "$box" || fail "Return did not close the message box"
  focus "$window"
  two_more_frames
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_numbers() {
  start_display
  start_app "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  # Off at start: nothing right of the caption.
  ((S_numbersWhite == 0)) || fail "something is drawn right of the caption at start"
  local caption=$S_caption
  key F5
  wait_for numbers-on 15 '((S_numbersWhite > 300)) && [ "$S_caption" = "$caption" ] && [ "$S_strip" = c8c8c8 ]'
  # Redrawn a few times a second with the times, not every frame: while the
  # frames change, the line stays for a while.
  key F5
  wait_for numbers-off 15 '((S_numbersWhite == 0)) && [ "$S_caption" = "$caption" ]'
  # After Space the strip is black, and the line comes back on it.
  key F5 space
  wait_for numbers-on-black 15 '((S_numbersWhite > 300)) && [ "$S_strip" = 000000 ]'
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

# The flavours this processor runs, in F6's order.
flavours_here() {
  local p f
  for p in vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx; do
    f=$(flavour_of "$p")
    [ -n "$f" ] && echo "$f"
  done
}
# next_flavour NAME ALL...: the flavour F6 shows after NAME.
next_flavour() {
  local name=$1 i
  shift
  local all=("$@")
  for i in "${!all[@]}"; do
    [ "${all[$i]}" = "$name" ] && { echo "${all[$(((i + 1) % ${#all[@]}))]}"; return; }
  done
}
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }

case_flavours() {
  start_display
  mkdir -p "$pictures"
  local all=() best
  mapfile -t all < <(flavours_here)
  best=$(flavour_of vedrik)
  start_app env XDG_PICTURES_DIR="$pictures" "$VEDRIK_APP_DIR/vedrik" --threads 2 "$model"
  main_window
  # Mode 2 zoomed in, paused: each F6 shows the next flavour's frame of the
  # same state (title and frame), and after the last the first again.
  key space space F3
  key p
  wait_paused
  local f count=0 next=$best
  for f in "${all[@]}"; do
    next=$(next_flavour "$next" "${all[@]}")
    key F6
    poll 15 title_is "Tessivar $next" || fail "F6: title '$(xdotool getwindowname "$window")', not 'Tessivar $next'"
    count=$((count + 1))
    key F12
    wait_picture "$count"
    same_as_render "$picture" "$model" "$next" "f3"
  done
  title_is "Tessivar $best" || fail "F6 did not come round to $best"
  # Running again, the spin goes on in the flavour shown.
  key p
  two_more_frames
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
  # A program of one flavour: F6 says so and changes nothing.
  start_app "$VEDRIK_APP_DIR/vedrik-sse2" "$model"
  main_window
  key F6
  poll 15 stdout_has "F6: this program holds the SSE2 flavour alone" || fail "stdout: $(cat "$work/app.out")"
  title_is "Tessivar SSE2" || fail "the title changed"
  key Escape
  wait_exit 15
}

case_difference() {
  start_display
  local all=() best f
  mapfile -t all < <(flavours_here)
  best=$(flavour_of vedrik)
  start_app "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  # Mode 1: every flavour draws the frames and depths of SSE3, so D shows
  # no magenta pixel, the frame darkened.
  key space
  wait_for flat 15 '((S_lit > 5000))'
  key d
  wait_for darkened 15 '((S_magenta == 0)) && ((S_meanr + S_meang + S_meanb < 200))'
  # D's second step compares the colours alone, its third ends the view.
  key d
  two_more_frames
  wait_for colour-only 15 '((S_magenta == 0)) && ((S_meanr + S_meang + S_meanb < 200))'
  key d
  wait_for plain 15 '((S_magenta == 0)) && ((S_lit > 5000))'
  # Mode 10, its float depths: SSE2 and AVX keep other last bits than SSE3,
  # SSE4.1 the same. Each flavour in turn (F6), against SSE3.
  key space space space space space space space space space
  key d
  local current=$best
  for f in "${all[@]}"; do
    poll 15 title_is "Tessivar $current" || fail "title '$(xdotool getwindowname "$window")', not 'Tessivar $current'"
    case $current in
      SSE2 | AVX) wait_for "differ-$current" 15 '((S_magenta > 100))' ;;
      *) two_more_frames; wait_for "agree-$current" 15 '((S_magenta == 0))' ;;
    esac
    key F6
    current=$(next_flavour "$current" "${all[@]}")
  done
  # Colours alone: of the pixels SSE2 and AVX draw differently in mode 10,
  # most differ only in depth.
  poll 15 title_is "Tessivar $current" || fail "title '$(xdotool getwindowname "$window")', not 'Tessivar $current'"
  case $current in
    SSE2 | AVX)
      wait_for "differ-again-$current" 15 '((S_magenta > 100))'
      local both=$S_magenta
      key d
      wait_for "colour-only-$current" 15 '((S_magenta * 4 < '"$both"'))'
      ;;
  esac
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_pause() {
  start_display
  mkdir -p "$pictures"
  local flavour
  flavour=$(flavour_of vedrik)
  start_app env XDG_PICTURES_DIR="$pictures" "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  key space
  key p
  wait_paused
  # Paused, the loop waits for events: the program uses next to no processor
  # time (an idle wait, not frames drawn on a busy core).
  local before after
  before=$(cpu_ticks)
  sleep 2
  after=$(cpu_ticks)
  ((after - before <= 20)) || fail "paused, the program used $((after - before)) clock ticks in 2 s"
  # Keys still act: F1 and Space draw the paused frame again in the new
  # state, its trail faded from the frame before it, the counter held: as
  # vedrik-render draws the frames before it in mode 1, then F1 and Space,
  # then that frame.
  key F1 space
  wait_paused
  key F12
  wait_picture 1
  local first=$picture c1
  c1=$(picture_counter "$first")
  render_matches "$first" --model "$model" --flavour "$(flavour_option "$flavour")" --mode 1 \
    --script "$((10#$c1)) f1 space" --frames 1
  # . draws the next frame and pauses again.
  key period
  wait_paused
  key F12
  wait_picture 2
  local c2
  c2=$(picture_counter "$picture")
  [ $(((10#$c1 + 1) % 256)) -eq $((10#$c2)) ] || fail ". went from frame $c1 to $c2"
  render_matches "$picture" --model "$model" --flavour "$(flavour_option "$flavour")" --mode 1 \
    --script "$((10#$c1)) f1 space 1" --frames 1
  # P again: the spin goes on.
  key p
  two_more_frames
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}

case_scale() {
  start_display 2560x1600
  start_app "$VEDRIK_APP_DIR/vedrik" --scale 2 "$model"
  window=$(find_window 'Tessivar [^:]*') || fail "no window appeared"
  local info
  info=$(xwininfo -id "$window")
  grep -q 'Width: 2400$' <<<"$info" && grep -q 'Height: 1410$' <<<"$info" || fail "window geometry: $info"
  # Every pixel of the client area is a 2 x 2 square; shrunk, the window
  # shows what it shows at scale 1: the caption on the grey strip, the model.
  local deadline=$(( $(date +%s) + 60 ))
  while :; do
    import -window root -depth 8 "$work/big.ppm" || fail "import failed"
    "$VEDRIK_PROBE" shrink "$work/big.ppm" 2 "$work/small.ppm" || fail "the window is not enlarged pixel by pixel"
    shot_count=$((shot_count + 1))
    while IFS='=' read -r k v; do printf -v "S_$k" '%s' "$v"; done < <("$VEDRIK_PROBE" stats "$work/small.ppm")
    eval "$first_frame" && break
    [ "$(date +%s)" -lt "$deadline" ] || fail "the enlarged window never showed the first frame"
    sleep 0.1
  done
  # A bad scale is refused.
  "$VEDRIK_APP_DIR/vedrik" --scale 5 "$model" 2>"$work/bad.err"
  [ $? -eq 2 ] && grep -q -- '--scale' "$work/bad.err" || fail "--scale 5: $(cat "$work/bad.err")"
  # A window larger than the screen is refused, naming the largest that fits.
  "$VEDRIK_APP_DIR/vedrik" --scale 3 "$model" 2>"$work/large.err"
  [ $? -eq 2 ] && grep -q -- '--scale 3: a window of 3600 x 2115 pixels does not fit the screen.s 2560 x 1600; the largest scale that fits is 2$' "$work/large.err" ||
    fail "--scale 3 on 2560 x 1600: $(cat "$work/large.err")"
  kill -TERM "$app_pid"
  wait_exit 15
}

case_keys() {
  start_display
  need_box_font
  start_app "$VEDRIK_APP_DIR/vedrik" "$model"
  main_window
  key h
  local box caption
  box=$(find_window 'Keys' 60) || fail "H showed no box"
  # Keys pressed in the main window while the box is up are dropped, not run
  # once it closes: no second box, no other mode.
  shot before-keys
  caption=$S_caption
  focus "$window"
  key h space space
  sleep 0.5
  poll 30 return_closes "$box" || fail "Return did not close the box"
  focus "$window"
  two_more_frames
  [ "$S_caption" = "$caption" ] || fail "a key pressed while the box was up ran after it closed"
  sleep 1
  no_window 'Keys' || fail "H pressed while the box was up showed a second box"
  # --help lists every key too.
  local k
  "$VEDRIK_APP_DIR/vedrik" --help >"$work/help.txt"
  for k in Space Tab F1 F2 F3 F4 F5 F6 F12 O D P '\.' '\[ \]' H Esc --scale; do
    grep -q "^ *$k " "$work/help.txt" || grep -q -- "$k" "$work/help.txt" || fail "--help does not list $k"
  done
  key Escape
  wait_exit 15
  [ "$app_rc" -eq 0 ] || fail "exit code $app_rc"
}
