#!/usr/bin/env bash
# scripts/install-deps.sh against a package manager of stand-ins: a need that
# several packages meet (gnuplot-qt for gnuplot-nox, make-guile for make,
# pkgconf for pkg-config) is met by whichever is installed; a need none meets
# asks for its first package; apt-get always runs with --no-remove, and when
# it stops the script fails with a line saying nothing was removed.
# Usage: install_deps_test.sh SOURCE-DIR
set -uo pipefail
src=$1
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
mkdir -p "$work/bin"
# dpkg-query -W -f='${Status}' PACKAGE: installed when listed in $work/installed.
cat >"$work/bin/dpkg-query" <<'SH'
#!/bin/sh
for p; do :; done
grep -qx -- "$p" "$STUB_DIR/installed" && printf 'install ok installed' && exit 0
exit 1
SH
cat >"$work/bin/apt-get" <<'SH'
#!/bin/sh
echo "$*" >>"$STUB_DIR/apt-get.calls"
[ "$1" = update ] && exit 0
[ -f "$STUB_DIR/apt-fails" ] && exit 100
exit 0
SH
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*
export STUB_DIR=$work PATH="$work/bin:$PATH"

# Every package a set names, with its alternatives, from the script itself.
all=$(sed -n -E 's/^[a-z]+_pkgs="(.*)"$/\1/p' "$src/scripts/install-deps.sh" | tr ' ' '\n' | sort -u)
[ -n "$all" ] || fail "no package lists found in install-deps.sh"
grep -q '^gnuplot-nox|gnuplot-qt|gnuplot-x11$' <<<"$all" || fail "gnuplot is not a need with alternatives: $all"

run() {  # run SET...: the script's exit code; apt-get's calls in $work/apt-get.calls
  rm -f "$work/apt-get.calls"
  "$src/scripts/install-deps.sh" "$@" >"$work/out" 2>&1
}
install_line() { grep '^install' "$work/apt-get.calls" 2>/dev/null; }

# Everything installed, gnuplot as gnuplot-qt, make as make-guile, pkg-config as pkgconf.
sed -E 's/\|.*//' <<<"$all" | grep -v -x -e gnuplot-nox -e make -e pkg-config >"$work/installed"
printf 'gnuplot-qt\nmake-guile\npkgconf\n' >>"$work/installed"
run build test bench package || fail "with every need met it failed: $(cat "$work/out")"
[ ! -e "$work/apt-get.calls" ] || fail "with every need met it ran apt-get: $(cat "$work/apt-get.calls")"

# The same with gnuplot-x11.
sed -i 's/^gnuplot-qt$/gnuplot-x11/' "$work/installed"
run bench || fail "gnuplot-x11 installed: it failed: $(cat "$work/out")"
[ ! -e "$work/apt-get.calls" ] || fail "gnuplot-x11 installed: it ran apt-get: $(cat "$work/apt-get.calls")"

# No gnuplot at all: the first of its packages is asked for, once, and
# nothing may be removed.
sed -i '/^gnuplot-x11$/d' "$work/installed"
run test bench || fail "it failed: $(cat "$work/out")"
line=$(install_line)
[ "$(grep -o -w -e 'gnuplot-[a-z0-9]*' <<<"$line")" = gnuplot-nox ] || fail "not gnuplot-nox alone asked for: $line"
grep -q -- '--no-remove' <<<"$line" || fail "apt-get install without --no-remove: $line"

# Nothing installed: each need's first package, none of its alternatives
# (npm only where no npm program is on the PATH: a node from elsewhere brings
# its own, which Debian's npm would conflict with).
: >"$work/installed"
run build test bench package || fail "it failed: $(cat "$work/out")"
line=$(install_line)
for need in $all; do
  first=${need%%|*}
  if [ "$first" = npm ] && command -v npm >/dev/null; then
    ! grep -q -w -- npm <<<"$line" || fail "npm asked for though an npm program is on the PATH: $line"
    continue
  fi
  grep -q -w -- "$first" <<<"$line" || fail "$first not asked for: $line"
  for other in $(tr '|' ' ' <<<"${need#"$first"}"); do
    ! grep -q -w -- "$other" <<<"$line" || fail "$other asked for beside $first: $line"
  done
done
grep -q -- '--no-remove' <<<"$line" || fail "apt-get install without --no-remove: $line"

# apt-get stops (it would have had to remove a package): the script fails and says so.
touch "$work/apt-fails"
run bench && fail "it succeeded though apt-get failed"
grep -q "nothing was removed" "$work/out" || fail "no word of what happened: $(cat "$work/out")"
echo "install-deps: alternatives accepted, first ones asked for, never a removal"
