#!/usr/bin/env bash
# Installs the Debian packages a make target needs, if any are missing.
# Usage: scripts/install-deps.sh build|run|test|bench|package|web ...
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
# The WebAssembly build: emscripten, node to run its programs and tests,
# python3 for the server, and dpkg-dev to unpack the source packages of the
# libraries it compiles itself, from deb-src lines added below, and the
# header-only libraries Debian's assimp takes from packages of their own.
web_pkgs="emscripten nodejs python3 dpkg-dev libutfcpp-dev libstb-dev"
# The page's browser tests: Debian's chromium, and npm for the test packages
# (puppeteer-core); a node that brings its own npm needs no Debian npm.
page_pkgs="chromium npm"

wanted=""
web=0
for set in "$@"; do
  case "$set" in
    build) wanted="$wanted $build_pkgs" ;;
    run) wanted="$wanted $build_pkgs $run_pkgs" ;;
    test) wanted="$wanted $build_pkgs $test_pkgs $web_pkgs $page_pkgs"; web=1 ;;
    bench) wanted="$wanted $build_pkgs $bench_pkgs" ;;
    package) wanted="$wanted $package_pkgs" ;;
    web) wanted="$wanted $web_pkgs"; web=1 ;;
    *) echo "install-deps: unknown set '$set'" >&2; exit 2 ;;
  esac
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The web build unpacks Debian's source packages (apt-get source): the same
# archive as the binary packages, as deb-src lines in a file of their own.
src_list=/etc/apt/sources.list.d/vedrik-deb-src.sources
update_first=0
if [ "$web" -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding deb-src lines for Debian's archive in $src_list"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $sudo tee "$src_list" >/dev/null
  update_first=1
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=""
for need in $wanted; do
  # A node from elsewhere that provides npm conflicts with Debian's npm.
  if [ "$need" = npm ] && command -v npm >/dev/null; then continue; fi
  met=0
  for p in ${need//|/ }; do
    if installed "$p"; then met=1; break; fi
  done
  [ "$met" -eq 1 ] && continue
  p=${need%%|*}
  case " $missing " in *" $p "*) ;; *) missing="$missing $p" ;; esac
done
if [ -z "$missing" ]; then
  [ "$update_first" -eq 0 ] || $sudo apt-get update -qq
  exit 0
fi

echo "Installing missing Debian packages:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
if ! $sudo apt-get install -y -qq --no-install-recommends --no-remove $missing; then
  echo "install-deps: apt-get could not install$missing without removing a package (or failed otherwise);" \
    "nothing was removed. Install them by hand, or an alternative named in scripts/install-deps.sh." >&2
  exit 1
fi
