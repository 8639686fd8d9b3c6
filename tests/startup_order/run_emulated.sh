#!/bin/sh
# run_emulated.sh QEMU CPU EXPECTED_CODE EXPECTED_TEXT SKIP_CODE PROGRAM [ARGS...]
#
# Runs PROGRAM under user-mode qemu with the processor model CPU and passes
# when it exits with EXPECTED_CODE and its output (stdout, then stderr)
# contains EXPECTED_TEXT, in which "\n" stands for a line break. Where QEMU is
# "skip:REASON" it exits with SKIP_CODE, the test's SKIP_RETURN_CODE, printing
# the reason.
qemu=$1 cpu=$2 expected_code=$3 expected_text=$4 skip_code=$5
shift 5
case $qemu in
    skip:*) echo "not run: ${qemu#skip:}"; exit "$skip_code" ;;
esac
out=$(mktemp) || exit 2
trap 'rm -f "$out"' EXIT
"$qemu" -cpu "$cpu" "$@" >"$out" 2>&1
code=$?
cat "$out"
if [ "$code" -ne "$expected_code" ]; then
    echo "FAILED: exit code $code on $cpu, expected $expected_code"
    exit 1
fi
want=$(printf '%b' "$expected_text")
case $(cat "$out") in
    *"$want"*) ;;
    *) echo "FAILED: the output lacks: $want"; exit 1 ;;
esac
echo "exit code $code on $cpu, as expected"
