#!/usr/bin/env bash
# Configures a build folder with CMake (quick when it is configured already).
# A configure that fails in a folder CMake has never generated a build system
# in (a package missing, the package manager busy) takes away the cache it
# began, so that the next run starts afresh instead of tripping on a cache
# without a build system or on the values it found missing the first time.
# Usage: scripts/configure.sh BUILD [CMAKE-ARGS...]
set -uo pipefail
build=$1; shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$source_dir" -B "$build" "$@" && exit 0
status=$?
if [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  echo "configure.sh: configuring $build failed; its half-made cache is removed, so make can simply be run again once the cause is fixed" >&2
fi
exit "$status"
