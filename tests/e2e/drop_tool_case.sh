# The drop-tool case: the XDND drop tool against its test target. Sourced by
# run_case.sh after lib.sh.

# start_target ARGS...: the drop target as the case's program; sets
# target_window from its "window ID" line.
target_shown() {
  grep -q '^window ' "$work/app.out" && return 0
  app_gone && return 2
  return 1
}
start_target() {
  start_app "$VEDRIK_DROP_TARGET" --seconds 120 "$@"
  poll 30 target_shown || fail "the drop target showed no window: $(cat "$work/app.err")"
  target_window=$(sed -n 's/^window //p' "$work/app.out")
}
target_line() { sed -n "s/^$1 //p" "$work/app.out"; }

# lines_after FROM COUNT: the target has printed COUNT lines after its
# first FROM.
lines_after() { [ "$(($(wc -l <"$work/app.out") - $1))" -ge "$2" ]; }

# drop_lines EXPECTED ARGS...: runs the tool with ARGS in $work (exit code
# in drop_rc, stderr in drop_err), then waits for as many lines from the
# target as EXPECTED has and checks they are exactly those.
drop_lines() {
  local expected=$1 before got
  shift
  before=$(wc -l <"$work/app.out")
  (cd "$work" && "$VEDRIK_DROP" "$@") 2>"$work/drop.err"; drop_rc=$?
  drop_err=$(cat "$work/drop.err")
  poll 10 lines_after "$before" "$(wc -l <<<"$expected")"
  got=$(tail -n +$((before + 1)) "$work/app.out")
  [ "$got" = "$expected" ] || fail "drop $*: the target printed
$got
and not
$expected
(the tool's exit code $drop_rc, its stderr: $drop_err)"
}

# drop_fails RC MESSAGE-PATTERN ARGS...: the tool ends with RC and one line
# on stderr matching the pattern (usage errors add the usage line).
drop_fails() {
  local rc=$1 pattern=$2
  shift 2
  "$VEDRIK_DROP" "$@" 2>"$work/drop.err"; drop_rc=$?
  drop_err=$(head -1 "$work/drop.err")
  [ "$drop_rc" -eq "$rc" ] && [[ $drop_err == "vedrik-e2e-drop: "$pattern ]] ||
    fail "drop $*: exit code $drop_rc, stderr '$(cat "$work/drop.err")'; expected $rc and '$pattern'"
}

end_target() {
  kill -s TERM "$app_pid"
  wait_exit 15
}

case_drop_tool() {
  # The expected URIs spell the work folder out unencoded.
  [[ $work =~ ^[A-Za-z0-9/._~-]+$ ]] || { echo "work folder $work needs percent-encoding; set TMPDIR"; exit 77; }
  start_display
  local d="$work/drops" crlf='\r\n'
  mkdir -p "$d/folder"
  touch "$d/one.3ds" "$d/two words ä.obj" "$d/100%.ply"

  start_target
  # One file; then three, the second given relative to the current folder
  # (with a "." to fold away), the third named with a percent sign.
  drop_lines "data text/uri-list file://$d/one.3ds$crlf
begin
file $d/one.3ds
complete" "$target_window" "$d/one.3ds"
  [ "$drop_rc" -eq 0 ] && [ -z "$drop_err" ] || fail "one file: exit code $drop_rc, stderr '$drop_err'"
  drop_lines "data text/uri-list file://$d/one.3ds${crlf}file://$d/two%20words%20%C3%A4.obj${crlf}file://$d/100%25.ply$crlf
begin
file $d/one.3ds
file $d/two words ä.obj
file $d/100%.ply
complete" "$target_window" "$d/one.3ds" "drops/./two words ä.obj" "$d/100%.ply"
  [ "$drop_rc" -eq 0 ] || fail "three files: exit code $drop_rc, stderr '$drop_err'"
  # A folder, named with a trailing slash; and a file offered after three
  # other types, which the target finds only in the source's type list.
  drop_lines "data text/uri-list file://$d/folder$crlf
begin
file $d/folder
complete" "$target_window" "$d/folder/"
  [ "$drop_rc" -eq 0 ] || fail "a folder: exit code $drop_rc, stderr '$drop_err'"
  drop_lines "data text/uri-list file://$d/one.3ds$crlf
begin
file $d/one.3ds
complete" --offer application/x-kde4-urilist --offer UTF8_STRING --offer text/x-moz-url "$target_window" "$d/one.3ds"
  [ "$drop_rc" -eq 0 ] || fail "four types: exit code $drop_rc, stderr '$drop_err'"
  end_target
  [ "$app_rc" -eq 0 ] || fail "the drop target ended with $app_rc"

  # Without XdndAware the window takes no drops.
  start_target --no-drop
  drop_fails 1 "neither window $(printf '0x%x' "$target_window") nor a window above or below it carries XdndAware: it takes no drops" \
    "$target_window" "$d/one.3ds"
  end_target

  # The window that announces XDND, found from its frame and from its child,
  # gets the position of its centre (the frame at 0,0, the window at 10,10,
  # 320 x 240); up to three types travel in the message, more in the list.
  # It refuses: the tool leaves and says so.
  start_target --fake refuse
  local frame child hex
  frame=$(target_line frame) child=$(target_line child) hex=$(printf '0x%x' "$target_window")
  local refused="window $hex refused the drop (XdndStatus without acceptance)"
  drop_lines "enter version 5 types text/uri-list
position 170,130
leave" "$frame" "$d/one.3ds"
  [ "$drop_rc" -eq 1 ] && [ "$drop_err" = "vedrik-e2e-drop: $refused" ] ||
    fail "refused from the frame: exit code $drop_rc, stderr '$drop_err'"
  drop_lines "enter version 5 types a/b c/d text/uri-list
position 170,130
leave" --offer a/b --offer c/d "$child" "$d/one.3ds"
  [ "$drop_rc" -eq 1 ] && [ "$drop_err" = "vedrik-e2e-drop: $refused" ] ||
    fail "refused from the child: exit code $drop_rc, stderr '$drop_err'"
  drop_lines "enter version 5 types a/b c/d e/f text/uri-list (list)
position 170,130
leave" --offer a/b --offer c/d --offer e/f "$target_window" "$d/one.3ds"
  [ "$drop_rc" -eq 1 ] || fail "refused, four types: exit code $drop_rc, stderr '$drop_err'"
  end_target
  # The version spoken: the one announced, at most 5; below 3 none.
  local announced spoken
  for announced in 3:3 4:4 7:5; do
    spoken=${announced#*:} announced=${announced%:*}
    start_target --fake refuse --announce "$announced"
    drop_lines "enter version $spoken types text/uri-list
position 170,130
leave" "$target_window" "$d/one.3ds"
    end_target
  done
  start_target --fake refuse --announce 2
  hex=$(printf '0x%x' "$target_window")
  drop_fails 1 "window $hex announces XDND version 2; this tool speaks versions 3 to 5" "$target_window" "$d/one.3ds"
  end_target

  # No answer: the tool gives up after its timeout and leaves. While it
  # waits it owns the selection and answers any requestor: the types for
  # TARGETS, the URIs byte for byte, a refusal for another type.
  start_target --fake silent
  hex=$(printf '0x%x' "$target_window")
  local before tool_pid asked
  before=$(wc -l <"$work/app.out")
  "$VEDRIK_DROP" --timeout 5 --offer a/b "$target_window" "$d/one.3ds" "$d/100%.ply" 2>"$work/drop.err" &
  tool_pid=$!
  poll 10 lines_after "$before" 2 || fail "silent target: no XdndPosition arrived"
  asked=$("$VEDRIK_DROP_TARGET" --ask TARGETS)
  [ "$asked" = "targets a/b text/uri-list TARGETS" ] || fail "asked for TARGETS: '$asked'"
  asked=$("$VEDRIK_DROP_TARGET" --ask text/uri-list)
  [ "$asked" = "data text/uri-list file://$d/one.3ds${crlf}file://$d/100%25.ply$crlf" ] ||
    fail "asked for text/uri-list: '$asked'"
  asked=$("$VEDRIK_DROP_TARGET" --ask a/b)
  [ "$asked" = "data none" ] || fail "asked for a/b: '$asked'"
  wait "$tool_pid"; drop_rc=$?
  drop_err=$(cat "$work/drop.err")
  [ "$drop_rc" -eq 1 ] && [ "$drop_err" = "vedrik-e2e-drop: no XdndStatus from window $hex within 5 s (the data had been asked for)" ] ||
    fail "silent target: exit code $drop_rc, stderr '$drop_err'"
  poll 10 lines_after "$before" 3
  [ "$(tail -n +$((before + 1)) "$work/app.out")" = "enter version 5 types a/b text/uri-list
position 170,130
leave" ] || fail "silent target: it received $(tail -n +$((before + 1)) "$work/app.out")"
  end_target
  # A drop the target reports failed.
  start_target --fake fail
  hex=$(printf '0x%x' "$target_window")
  drop_lines "enter version 5 types text/uri-list
position 170,130
drop" "$target_window" "$d/one.3ds"
  [ "$drop_rc" -eq 1 ] &&
    [ "$drop_err" = "vedrik-e2e-drop: window $hex reported the drop failed (XdndFinished without success); it never asked for the data" ] ||
    fail "failed drop: exit code $drop_rc, stderr '$drop_err'"
  end_target

  # Bad usage ends with 2; a window that does not exist with 1.
  drop_fails 2 "a window id and at least one path are needed"
  drop_fails 2 "a window id and at least one path are needed" 0x200001
  drop_fails 2 "not a window id: 'xyz'" xyz "$d/one.3ds"
  drop_fails 2 "an empty path" 0x200001 ""
  drop_fails 2 "--timeout takes seconds*" --timeout 0 0x200001 "$d/one.3ds"
  drop_fails 2 "unknown option --fast" --fast 0x200001 "$d/one.3ds"
  drop_fails 1 "no window 0x7ffffff on this display" 0x7ffffff "$d/one.3ds"
}
