# Shared helpers of the end-to-end cases: a private Xvfb, the program under
# test, screenshots with their pixel statistics, and polling with timeouts.
# Sourced by run_case.sh. Every wait is for a condition (a window mapped, a
# box shown, a process gone, a screenshot changed) with a generous deadline,
# never a fixed sleep, so a slow or busy machine only makes a case slower.

work=$(mktemp -d "${TMPDIR:-/tmp}/vedrik-e2e.XXXXXX")
shot_count=0
app_pid=""
xvfb_pid=""

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Keeps the screenshots of a failing run in the build folder.
fail() {
  echo "FAIL ($case_name): $*"
  if [ "$shot_count" -gt 0 ]; then
    mkdir -p "$out_dir"
    for f in "$work"/*.ppm; do convert "$f" "$out_dir/$(basename "${f%.ppm}").png" 2>/dev/null; done
    echo "screenshots: $out_dir"
  fi
  if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"; echo "the program had ended with exit code $?"
  fi
  [ -s "$work/app.err" ] && { echo "program's error output:"; cat "$work/app.err"; }
  [ -s "$work/xvfb.log" ] && { echo "Xvfb's output:"; cat "$work/xvfb.log"; }
  exit 1
}

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds (0) or
# SECONDS have passed (1). A COMMAND that returns 2 says it never will: the
# poll ends there (1).
poll() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 )) rc
  shift
  while :; do
    "$@"; rc=$?
    [ "$rc" -eq 0 ] && return 0
    [ "$rc" -eq 2 ] && return 1
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# A display of its own. Cases (and other test runs on the same machine) start
# side by side, so Xvfb picks a free display number itself and reports it once
# it is listening; a number chosen here could be taken by another server
# between the check and the start. -noreset: by default the server resets
# when its last client (the xdpyinfo probe below) leaves, and a client that
# connects during the reset is refused.
display_number=""
# The number counts once its line is complete.
display_reported() {
  read -r display_number <"$work/display" && [ -n "$display_number" ] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  return 1
}
display_answers() {
  xdpyinfo >/dev/null 2>&1 && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  return 1
}
# start_display [WIDTHxHEIGHT]: the screen is 1280 x 800 unless given.
start_display() {
  Xvfb -displayfd 8 -noreset -screen 0 "${1:-1280x800}x24" -nolisten tcp 8>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 30 display_reported || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display_number"
  poll 30 display_answers || fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# start_app PROGRAM ARGS...: the program in the background, app_pid set.
start_app() {
  "$@" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
}

app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }

# wait_exit SECONDS: waits for the program to end; sets app_rc, or fails.
wait_exit() {
  poll "$1" app_gone || fail "the program did not end within $1 s"
  wait "$app_pid"; app_rc=$?
  app_pid=""
}

# find_window NAME-PATTERN [SECONDS]: the id of a viewable top-level window
# whose name matches (read from the window tree: some names are UTF-8, which
# xdotool's name search does not read).
# The program's end stops the search at once.
find_window() {
  local pattern=$1 seconds=${2:-30}
  poll "$seconds" window_now "$pattern" && return 0
  return 1
}
# window_now NAME-PATTERN: prints the window's id if it is viewable now;
# returns 1 when it is not, and 2 once the program has ended.
window_now() {
  local id
  for id in $(window_ids "$1"); do
    if viewable "$id"; then echo "$((id))"; return 0; fi
  done
  if [ -n "$app_pid" ] && app_gone; then return 2; fi
  return 1
}
window_ids() {
  xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
    grep -E "^0x[0-9a-f]+ ($1)\$" | cut -d' ' -f1
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }
# no_window NAME-PATTERN: true when no viewable window has such a name.
no_window() {
  local id
  for id in $(window_ids "$1"); do viewable "$id" && return 1; done
  return 0
}

# focus WINDOW: gives it the keyboard focus and waits until it has it (a
# window that has just been mapped may not take it yet).
focused() { xdotool windowfocus "$1" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
focus() { poll 15 focused "$1" || fail "window $1 never took the keyboard focus"; }

last_shot=""
S_strip="" S_caption="" S_mark="" S_image="" S_captionWhite=0 S_captionDark=0 S_lit=0 S_top=0 S_bottom=0 S_left=0 S_right=0 S_meanr=0 S_meang=0 S_meanb=0
shot() {
  # Polling the same condition overwrites one file.
  [ "$1" = "$last_shot" ] || shot_count=$((shot_count + 1))
  last_shot=$1
  local file
  file="$work/$(printf '%02d' "$shot_count")-$1.ppm"
  import -window root -depth 8 "$file" || fail "import failed"
  S_file=$file
  while IFS='=' read -r key value; do
    printf -v "S_$key" '%s' "$value"
  done < <("$VEDRIK_PROBE" stats "$file")
}

# try_for NAME SECONDS CONDITION: screenshots until the arithmetic or test
# CONDITION (evaluated with the S_ variables) holds; returns 1 when it has
# not held within SECONDS.
try_for() {
  local name=$1 seconds=$2 condition=$3
  local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  while :; do
    shot "$name"
    if eval "$condition"; then return 0; fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# wait_for NAME SECONDS CONDITION: the same, failing the case when the
# condition never holds.
wait_for() {
  try_for "$@" ||
    fail "$1: '$3' never held (lit=$S_lit mark=$S_mark top=$S_top bottom=$S_bottom strip=$S_strip caption=$S_caption mean=$S_meanr,$S_meang,$S_meanb)"
}

key() { xdotool key --delay 20 "$@"; }
