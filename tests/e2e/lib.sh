# Shared helpers of the end-to-end cases: a private Xvfb, the program under
# test, screenshots with their pixel statistics, and polling with timeouts.
# Sourced by run_case.sh.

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

# A display of its own. Cases (and other test runs on the same machine) start
# side by side, so Xvfb picks a free display number itself and reports it once
# it is listening; a number chosen here could be taken by another server
# between the check and the start. -noreset: by default the server resets
# when its last client (the xdpyinfo probe below) leaves, and a client that
# connects during the reset is refused.
start_display() {
  local n="" i
  Xvfb -displayfd 8 -noreset -screen 0 1280x800x24 -nolisten tcp 8>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for i in $(seq 200); do
    # The number counts once its line is complete.
    if read -r n <"$work/display" && [ -n "$n" ]; then break; fi
    n=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$n" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$n"
  for i in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# start_app PROGRAM ARGS...: the program in the background, app_pid set.
start_app() {
  "$@" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
}

# wait_exit SECONDS: waits for the program to end; sets app_rc, or fails.
wait_exit() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "the program did not end within $1 s"
    sleep 0.02
  done
  wait "$app_pid"; app_rc=$?
  app_pid=""
}

# find_window NAME-PATTERN [SECONDS]: the id of a viewable top-level window
# whose name matches (read from the window tree: some names are UTF-8, which
# xdotool's name search does not read).
find_window() {
  local pattern=$1 seconds=${2:-10} i id
  for i in $(seq $((seconds * 20))); do
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
                grep -E "^0x[0-9a-f]+ ($pattern)\$" | cut -d' ' -f1); do
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then echo "$((id))"; return 0; fi
    done
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
  return 1
}

last_shot=""
S_strip="" S_caption="" S_captionWhite=0 S_captionDark=0 S_lit=0 S_top=0 S_bottom=0 S_left=0 S_right=0 S_meanr=0 S_meang=0 S_meanb=0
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
    fail "$1: '$3' never held (lit=$S_lit top=$S_top bottom=$S_bottom strip=$S_strip caption=$S_caption mean=$S_meanr,$S_meang,$S_meanb)"
}

key() { xdotool key --delay 20 "$@"; }
