#!/usr/bin/env bash
# Usage: compare_golden.sh VEDRIK_GOLDEN FLAVOUR MODEL STORED
# Runs vedrik-golden for one flavour (sse2, sse3, sse4.1 or avx) on MODEL (a
# 3DS file, or "builtin" for the built-in object) and compares every line with
# the stored line of that flavour and model in the file STORED: on a difference it names the flavour, the model, the mode
# and setting or the script, and the first frame that differs. Exit 77 (a
# skip) when the model file is missing or the processor lacks the flavour.
set -uo pipefail
golden=$1; flavour=$2; model=$3; stored=$4
case "$flavour" in
  sse2) prefix=SSE2 ;; sse3) prefix=SSE3 ;; sse4.1) prefix=SSE4.1 ;; avx) prefix=AVX ;;
  *) echo "unknown flavour '$flavour'"; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$model" = builtin ]; then
  "$golden" --flavour "$flavour" --frame-hashes >"$work/got" 2>"$work/err" || { cat "$work/err"; exit 1; }
else
  if [ ! -f "$model" ]; then echo "$model: missing; set VEDRIK_MODELS_DIR"; exit 77; fi
  # Run beside the file, so that the lines name it as the stored ones do.
  (cd "$(dirname "$model")" && "$golden" --flavour "$flavour" --frame-hashes --no-builtin "$(basename "$model")") \
    >"$work/got" 2>"$work/err" || { cat "$work/err"; exit 1; }
fi
if [ ! -s "$work/got" ]; then echo "this processor does not run $prefix"; exit 77; fi
name=$(basename "$model")
grep -F "$prefix $name " "$stored" 2>/dev/null | grep "^$prefix " >"$work/want"
if [ ! -s "$work/want" ]; then
  echo "FAIL: $stored holds no $prefix lines of $name (make golden writes them)"
  exit 1
fi

# Line by line: the run's name (everything before the hash), then the hash and
# the running hash after every frame.
awk -v limit=40 '
  function name(line,   f, n, i, s) {
    n = split(line, f, " "); s = f[1]
    for (i = 2; i <= n && !(length(f[i]) == 16 && f[i] ~ /^[0-9a-f]+$/); ++i) s = s " " f[i]
    return s
  }
  function hashAt(line, k,   f, n, i) {
    n = split(line, f, " ")
    for (i = 2; i <= n && !(length(f[i]) == 16 && f[i] ~ /^[0-9a-f]+$/); ++i) {}
    return (i + k <= n) ? f[i + k] : ""
  }
  FNR == NR { want[FNR] = $0; wanted = FNR; next }
  { got[FNR] = $0; gotten = FNR }
  END {
    bad = 0
    count = wanted > gotten ? wanted : gotten
    for (l = 1; l <= count; ++l) {
      if (want[l] == got[l]) continue
      if (++bad > limit) continue
      if (name(want[l]) != name(got[l])) {
        printf "FAIL: line %d is \"%s\", stored \"%s\"\n", l, name(got[l]), name(want[l])
        continue
      }
      for (k = 1; hashAt(want[l], k) != "" && hashAt(want[l], k) == hashAt(got[l], k); ++k) {}
      printf "FAIL: %s: frame %d differs first (frames counted from 0 in the run)\n", name(want[l]), k - 1
    }
    if (bad > limit) printf "... and %d more runs differ\n", bad - limit
    printf "%d runs compared, %d differ\n", count, bad
    exit bad > 0
  }' "$work/want" "$work/got"
status=$?
if [ "$status" -ne 0 ]; then
  echo "A changed hash is a changed picture: if the change is meant, run 'make golden' and give the reason in the commit."
fi
exit "$status"
