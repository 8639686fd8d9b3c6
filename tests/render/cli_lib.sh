# The common part of the command-line tests, sourced with the models folder
# and the sample model: the model the runs use, a work folder removed at
# exit, and the tally of checks.
# The runs are on the real model fels.3ds; without it, on the sample model the
# build writes (the cases compare runs with each other, not with fixed frames).
model="$1/fels.3ds"
[ -f "$model" ] || { echo "note: $model missing (set VEDRIK_MODELS_DIR); using $2"; model=$2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }
# The closing line, and the script's result.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
