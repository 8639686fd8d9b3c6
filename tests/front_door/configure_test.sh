#!/usr/bin/env bash
# The Makefile's configure step, driven through make in a folder of its own,
# with stand-ins on PATH for the package tools (every package installed;
# apt-get and sudo must not be called) and for `cmake --build` (it records its
# arguments and, like the real one, fails without a generated Makefile);
# configuring is the real cmake's.
# - make -j configures only after the package check has finished;
# - a configure that fails half way (here: a compiler that does not exist)
#   leaves nothing the next make trips on: that one configures and builds;
# - make run builds named targets only, each one the configured build knows,
#   none of them a test program, and then starts the program.
# Usage: configure_test.sh SOURCE-DIR CMAKE
set -uo pipefail
src=$1; real_cmake=$2
unset MAKEFLAGS MFLAGS MAKELEVEL CMAKE_ARGS VEDRIK_MODELS_DIR BUILD MODEL
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
bin=$work/bin build=$work/build
mkdir -p "$bin"
fail() { echo "FAILED: $*"; exit 1; }

# While a package is being checked, $work/dpkg-busy exists.
cat >"$bin/dpkg-query" <<STUB
#!/bin/sh
touch "$work/dpkg-busy"; sleep 0.1; rm -f "$work/dpkg-busy"
printf 'install ok installed'
STUB
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "$0 $*" >>"%s/forbidden"; exit 1\n' "$work" >"$bin/$tool"
done
cat >"$bin/cmake" <<STUB
#!/bin/sh
if [ "\$1" = --build ]; then
  [ -f "\$2/Makefile" ] || { echo "make: *** No rule to make target 'Makefile'.  Stop." >&2; exit 2; }
  echo "\$*" >>"$work/builds"
  exit 0
fi
[ -e "$work/dpkg-busy" ] && echo "cmake \$*" >>"$work/beside-packages"
exec "$real_cmake" "\$@"
STUB
chmod +x "$bin"/*
export PATH="$bin:$PATH"

front_door() {  # front_door TARGET [VAR=VALUE...]: make in the source folder, output in $work/make.log
  make -C "$src" --no-print-directory -j 4 "$@" BUILD="$build" JOBS=1 >"$work/make.log" 2>&1
}

front_door build CMAKE_ARGS=-DCMAKE_CXX_COMPILER=/nonexistent/c++ &&
  fail "make build with a compiler that does not exist succeeded"
[ -f "$work/beside-packages" ] && fail "configured while the packages were being checked: $(cat "$work/beside-packages")"
[ -f "$work/builds" ] && fail "built after a failed configure"

front_door build || fail "make build after a failed configure: $(tail -n 20 "$work/make.log")"
[ -f "$build/Makefile" ] || fail "no Makefile after the rerun"
[ "$(cat "$work/builds")" = "--build $build -j 1" ] || fail "the rerun built: $(cat "$work/builds")"
rm -f "$work/builds"

# The program make run starts: a stand-in that says what it was given.
printf '#!/bin/sh\necho "window on $*"\n' >"$build/src/app/vedrik" && chmod +x "$build/src/app/vedrik"
front_door run MODEL=/models/knot.3ds || fail "make run: $(tail -n 20 "$work/make.log")"
grep -qx 'window on /models/knot.3ds' "$work/make.log" || fail "make run did not start the program: $(cat "$work/make.log")"
read -r -a built <"$work/builds"
[ "${built[*]:0:5}" = "--build $build -j 1 --target" ] ||
  fail "make run built more than named targets: ${built[*]}"
known=$("$real_cmake" --build "$build" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
for target in "${built[@]:5}"; do
  grep -qx -- "$target" <<<"$known" || fail "make run builds $target, which the build does not know"
  case $target in *test*) fail "make run builds the test program $target" ;; esac
done
for target in vedrik vedrik-import sample_model; do
  case " ${built[*]:5} " in *" $target "*) ;; *) fail "make run does not build $target" ;; esac
done
[ -f "$work/beside-packages" ] && fail "configured while the packages were being checked: $(cat "$work/beside-packages")"
[ -f "$work/forbidden" ] && fail "called: $(cat "$work/forbidden")"
echo "make -j configures after the package check, reruns after a failed configure, and make run builds ${built[*]:5}"
