#!/usr/bin/env bash
# Usage: help_test.sh PROGRAM ...
# Each program answers --help with a text on stdout, nothing on stderr and
# exit code 0, at once (it must not start its work).
set -uo pipefail
failed=0
err_file=$(mktemp)
trap 'rm -f "$err_file"' EXIT
for program in "$@"; do
  name=$(basename "$program")
  out=$(timeout 10 "$program" --help 2>"$err_file")
  rc=$?
  err=$(cat "$err_file")
  if [ "$rc" -ne 0 ]; then echo "FAIL: $name --help: exit $rc"; failed=1
  elif [ -z "$out" ]; then echo "FAIL: $name --help: nothing on stdout"; failed=1
  elif [ -n "$err" ]; then echo "FAIL: $name --help: stderr: $err"; failed=1
  else echo "ok: $name --help"
  fi
done
exit $failed
