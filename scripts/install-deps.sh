#!/usr/bin/env bash
# Installs the Debian packages a make target needs, if any are missing.
# Usage: scripts/install-deps.sh build|run|test|bench|package ...
# A need that any of several packages meets is written "a|b|c": whichever
# of them is installed will do, and only when none is, the first is asked
# for. Nothing installed is ever taken away: apt-get runs with --no-remove,
# so that an install which would remove a package (one that conflicts with
# a package asked for) stops instead, with a line on what to do.
set -euo pipefail

build_pkgs="cmake g++ make|make-guile pkg-config|pkgconf libgtest-dev libpng-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libassimp-dev libmeshoptimizer-dev"
run_pkgs="zenity"
test_pkgs="lib3ds-dev libx11-dev xvfb xauth xdotool imagemagick|imagemagick-6.q16|imagemagick-6.q16hdri xclip x11-utils xfonts-base zenity clang libclang-rt-14-dev qemu-user binutils gnuplot-nox|gnuplot-qt|gnuplot-x11 dpkg-dev desktop-file-utils man-db"
bench_pkgs="libbenchmark-dev libosmesa6-dev gnuplot-nox|gnuplot-qt|gnuplot-x11"
package_pkgs="dpkg-dev"

wanted=""
for set in "$@"; do
  case "$set" in
    build) wanted="$wanted $build_pkgs" ;;
    run) wanted="$wanted $build_pkgs $run_pkgs" ;;
    test) wanted="$wanted $build_pkgs $test_pkgs" ;;
    bench) wanted="$wanted $build_pkgs $bench_pkgs" ;;
    package) wanted="$wanted $package_pkgs" ;;
    *) echo "install-deps: unknown set '$set'" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=""
for need in $wanted; do
  met=0
  for p in ${need//|/ }; do
    if installed "$p"; then met=1; break; fi
  done
  [ "$met" -eq 1 ] && continue
  p=${need%%|*}
  case " $missing " in *" $p "*) ;; *) missing="$missing $p" ;; esac
done
[ -z "$missing" ] && exit 0

echo "Installing missing Debian packages:$missing"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
if ! $sudo apt-get install -y -qq --no-install-recommends --no-remove $missing; then
  echo "install-deps: apt-get could not install$missing without removing a package (or failed otherwise);" \
    "nothing was removed. Install them by hand, or an alternative named in scripts/install-deps.sh." >&2
  exit 1
fi
