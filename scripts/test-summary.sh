#!/usr/bin/env bash
# The summary of CTest runs that scripts/test.sh prints at its end. For each
# log: CTest's closing lines, with its list of the tests that failed and of
# those that did not run for another reason than a skip (disabled ones); then
# every skipped test once, under its reason, one block per reason with the
# tests it covers (a test with several reasons is under all of them joined).
# When tests were skipped for want of the real models, one note after the
# logs says where those files come from and where to put them. Then one line
# with the totals of all logs.
# The reasons come from the JUnit file CTest wrote beside the log (LOG with
# .xml for .log, from `ctest --output-junit`), which keeps the output of
# skipped tests: a GTEST_SKIP's message, or for a test that exits with its
# SKIP_RETURN_CODE the lines it prints that begin with "skip " or "not run: ",
# else its last line.
# CTest counts a skipped test among the passed ones ("100% tests passed ...
# out of N"); the totals take the skips, listed as "(Skipped)", out of the
# passes. Disabled tests are listed too but are not in CTest's N.
# Usage: scripts/test-summary.sh [--stage-failed] LOG...
# --stage-failed: a stage failed; it counts as one failure when no test did
# (its tests never ran).
set -uo pipefail
stage_failed=0
if [ "${1:-}" = --stage-failed ]; then stage_failed=1; shift; fi

# skip_reasons <junit>: one line "TEST<tab>REASON" per reason of each skipped test.
skip_reasons() {
  awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&#10;/, "\n", s); gsub(/&#13;/, "", s); gsub(/&#9;/, "\t", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    function trim(s) { sub(/^[ \t\r]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
    function emit(reason) { print name "\t" reason; emitted = 1 }
    function reasons(   n, line, i, j, msg, last) {
      emitted = 0
      n = split(unescape(out), line, "\n")
      # A GTEST_SKIP: "FILE:LINE: Skipped", the message, then "[  SKIPPED ] TEST".
      for (i = 1; i <= n; i++) {
        if (line[i] !~ /: Skipped$/) continue
        msg = ""
        for (j = i + 1; j <= n && line[j] !~ /^\[ +(SKIPPED|OK|FAILED) +\]/; j++) {
          if (line[j] ~ /^The rest of the test output was removed/) continue
          if (trim(line[j]) != "") msg = msg (msg == "" ? "" : " ") trim(line[j])
        }
        if (msg == "") { msg = line[i]; sub(/: Skipped$/, "", msg); msg = "skipped without a message at " msg }
        emit(msg)
        return
      }
      # A program that exits with its SKIP_RETURN_CODE.
      for (i = 1; i <= n; i++) {
        if (line[i] ~ /^skip /) emit(trim(substr(line[i], 6)))
        else if (line[i] ~ /^not run: /) emit(trim(substr(line[i], 10)))
        if (trim(line[i]) != "" && line[i] !~ /^The rest of the test output was removed/) last = trim(line[i])
      }
      if (!emitted) emit(last != "" ? last : "no reason printed")
    }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); name = unescape(name)
      skipped = 0; out = ""; inside = 0
    }
    /<skipped/ { skipped = 1 }
    {
      line = $0
      if (!inside && index(line, "<system-out>")) { inside = 1; line = substr(line, index(line, "<system-out>") + 12) }
      if (inside) {
        if (index(line, "</system-out>")) { out = out substr(line, 1, index(line, "</system-out>") - 1); inside = 0 }
        else out = out line "\n"
      }
    }
    /<\/testcase>/ { if (skipped) reasons() }
  ' "$1"
}

# skip_report <log> <junit>: the reasons of the tests the log lists as
# skipped, in the order each reason first appears, with the tests it covers.
skip_report() {
  local log=$1 junit=$2
  local listed
  listed=$(sed -n '/^The following tests did not run:/,/^[^[:space:]]/p' "$log" |
    sed -n -E 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p')
  [ -n "$listed" ] || return 0
  echo "Why the skipped tests did not run:"
  {
    if [ -f "$junit" ]; then skip_reasons "$junit"; fi
    echo "--"
    echo "$listed"
  } | awk -F '\t' -v junit="$junit" '
    $0 == "--" { listing = 1; next }
    !listing { if (!(($1, $2) in seen)) { seen[$1, $2] = 1; why[$1] = why[$1] (why[$1] == "" ? "" : "; ") $2 }; next }
    {
      r = why[$0] == "" ? "no reason recorded (no skip in " junit ")" : why[$0]
      if (!(r in tests)) order[++reasons] = r
      tests[r] = tests[r] (tests[r] == "" ? "" : ", ") $0
      count[r]++
    }
    END {
      for (k = 1; k <= reasons; k++) {
        reason = order[k]
        printf "  %s (%d test%s):\n", reason, count[reason], count[reason] == 1 ? "" : "s"
        # The tests, wrapped at 100 columns.
        m = split(tests[reason], t, ", "); line = "   "
        for (i = 1; i <= m; i++) {
          word = " " t[i] (i < m ? "," : "")
          if (length(line) + length(word) > 100 && line != "   ") { print line; line = "   " }
          line = line word
        }
        print line
      }
    }'
}

# closing_lines <log>: CTest's closing lines, without its timing blocks and
# without the skipped tests in its list of those that did not run (they come
# once, under their reasons); the list's heading goes when nothing is left in it.
closing_lines() {
  sed -n -E '/[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/,$p' "$1" |
    grep -v -E '^(Errors while running CTest|Output from these tests are in|Use "--rerun-failed)' |
    grep -v -E '^\s*$' | grep -v -E '^(Label Time Summary:|[a-z0-9_]+ += .*sec\*proc)' |
    awk '
      /^The following tests did not run:$/ { heading = $0; inside = 1; next }
      inside && /^[[:space:]]/ {
        if ($0 ~ / \(Skipped\)$/) next
        if (heading != "") { print heading; heading = "" }
        print; next
      }
      { inside = 0; heading = ""; print }'
}

# Where the real models come from, said once when a skip was for want of them.
models_origin() {
  cat <<'NOTE'
The real models: the skips above that name VEDRIK_MODELS_DIR need the test files
of the Open Asset Import Library (assimp), the nine 3DS files of its folder
test/models/3DS and, in a folder foreign/ beside them, a few files of other
formats from its test/models (the README lists them). Put them in
../shared/models beside the checkout, or anywhere with
`make test VEDRIK_MODELS_DIR=/path/to/models`.
NOTE
}

passed_total=0; failed_total=0; skipped_total=0; models_missing=0
for log in "$@"; do
  [ -f "$log" ] || continue
  echo "$log:"
  closing_lines "$log"
  report=$(skip_report "$log" "${log%.log}.xml")
  if [ -n "$report" ]; then echo "$report"; fi
  if grep -q 'VEDRIK_MODELS_DIR' <<<"$report"; then models_missing=1; fi
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    skipped=$(sed -n '/^The following tests did not run:/,/^[^[:space:]]/p' "$log" | grep -c -E ' \(Skipped\)$')
    failed_total=$((failed_total + BASH_REMATCH[1]))
    skipped_total=$((skipped_total + skipped))
    passed_total=$((passed_total + BASH_REMATCH[2] - BASH_REMATCH[1] - skipped))
  fi
done
if [ "$models_missing" -ne 0 ]; then models_origin; fi
if [ "$stage_failed" -ne 0 ] && [ "$failed_total" -eq 0 ]; then failed_total=1; fi
# In the order a reader of plain closing lines expects: passed, failed, skipped.
echo "$passed_total passed, $failed_total failed, $skipped_total skipped"
