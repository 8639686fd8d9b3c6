#!/usr/bin/env bash
# Installs the Debian packages a make target needs, if any are missing.
# Usage: scripts/install-deps.sh build|run|test|bench|package ...
set -euo pipefail

build_pkgs="cmake g++ make pkg-config libgtest-dev libpng-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libassimp-dev libmeshoptimizer-dev"
run_pkgs="zenity"
test_pkgs="lib3ds-dev libx11-dev xvfb xauth xdotool imagemagick xclip x11-utils xfonts-base zenity clang libclang-rt-14-dev qemu-user binutils gnuplot-nox dpkg-dev desktop-file-utils man-db"
bench_pkgs="libbenchmark-dev libosmesa6-dev gnuplot-nox"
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

missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    case " $missing " in *" $p "*) ;; *) missing="$missing $p" ;; esac
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing Debian packages:$missing"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
