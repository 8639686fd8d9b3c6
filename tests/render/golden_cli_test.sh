#!/usr/bin/env bash
# Usage: golden_cli_test.sh VEDRIK_GOLDEN MODELS_DIR SAMPLE_MODEL
# vedrik-golden's options, its refusals (exit 2, one line) and the shape of
# its output: the mode runs first, then the scripted runs.
set -uo pipefail
golden=$1
# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh" "$2" "$3"

refuses() {  # refuses WHAT TEXT ARGS...: exit 2, one line on stderr holding TEXT, nothing on stdout
  local what=$1 text=$2; shift 2
  timeout 10 "$golden" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then bad "$what: exit $rc, wanted 2"; return; fi
  if [ "$(wc -l <"$work/err")" -ne 1 ]; then bad "$what: stderr is not one line:"; cat "$work/err"; return; fi
  grep -q -F -- "$text" "$work/err" || { bad "$what: '$(cat "$work/err")' does not say '$text'"; return; }
  [ ! -s "$work/out" ] && ok || bad "$what: printed hashes before refusing"
}

mkdir "$work/folder"
mkfifo "$work/fifo.3ds"
printf 'XX\0\0' >"$work/other.3ds"
refuses "unknown option" "'--colour'" --colour
refuses "misspelt option" "'--halp'" --halp
refuses "frames 0" "--frames" --frames 0
refuses "frames not a number" "--frames" --frames 12x
refuses "frames without a value" "--frames" --frames
refuses "unknown flavour" "mmx" --flavour mmx
refuses "nothing left to run" "nothing" --no-scripts --scripts-only
refuses "missing model" "$work/none.3ds: No such file" "$work/none.3ds"
refuses "folder as model" "$work/folder: a folder" "$work/folder"
refuses "FIFO as model" "$work/fifo.3ds: a pipe" "$work/fifo.3ds"
refuses "no 3DS signature" "$work/other.3ds: Not an 3ds file" "$work/other.3ds"

out=$("$golden" --help) && [ -n "$out" ] && grep -q -- "--scripts-only" <<<"$out" && ok || bad "--help"

# One flavour, the built-in object: 13 modes x 6 settings, then the scripts.
if "$golden" --flavour sse2 --frames 2 >"$work/all.txt" 2>"$work/err"; then
  modes=$(grep -c '^SSE2 builtin mode ' "$work/all.txt")
  scripts=$(grep -c '^SSE2 builtin script ' "$work/all.txt")
  [ "$modes" -eq 78 ] && [ "$scripts" -ge 5 ] && [ "$(wc -l <"$work/all.txt")" -eq $((modes + scripts)) ] && ok ||
    bad "output has $modes mode lines and $scripts script lines"
  # The scripted lines come after every mode line, so the --no-scripts output is a prefix.
  last_mode=$(grep -n ' mode ' "$work/all.txt" | tail -1 | cut -d: -f1)
  [ "$last_mode" -eq "$modes" ] && ok || bad "a script line comes before a mode line"
  "$golden" --flavour sse2 --frames 2 --no-scripts >"$work/modes.txt" &&
    "$golden" --flavour sse2 --frames 2 --scripts-only >"$work/scripts.txt" &&
    cat "$work/modes.txt" "$work/scripts.txt" | cmp -s - "$work/all.txt" && ok ||
    bad "--no-scripts and --scripts-only do not split the output"
  # The scripts keep their frame counts whatever --frames says; the hashes differ between scripts.
  "$golden" --flavour sse2 --frames 1 --scripts-only | cmp -s - "$work/scripts.txt" && ok ||
    bad "--frames changed the scripted runs"
  [ "$(awk '{print $NF}' "$work/scripts.txt" | sort -u | wc -l)" -eq "$scripts" ] && ok ||
    bad "two scripts hash alike"
else
  bad "run failed: $(cat "$work/err")"
fi

# A file model, whose scripts swap to the built-in object and back with F2.
"$golden" --flavour sse2 --no-builtin --scripts-only "$model" >"$work/fels.txt" 2>"$work/err" &&
  [ "$(grep -c "^SSE2 $model script " "$work/fels.txt")" -eq "$(wc -l <"$work/scripts.txt")" ] && ok ||
  bad "model scripts: $(cat "$work/err")"

finish
