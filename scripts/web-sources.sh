#!/usr/bin/env bash
# Unpacks Debian's own source packages of the libraries the WebAssembly build
# compiles itself (emscripten has no prebuilt ones, and its ports would be
# downloaded): each into DEST/PACKAGE, once; later runs find it there.
# The sources come from the deb-src lines install-deps.sh adds.
# Usage: scripts/web-sources.sh DEST PACKAGE...
set -euo pipefail
dest=$1; shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
for package in "$@"; do
  [ -f "$dest/$package/.unpacked" ] && continue
  work=$(mktemp -d "$dest/.$package.XXXXXX")
  if ! (cd "$work" && apt-get source --only-source "$package" >apt-source.log 2>&1); then
    echo "web-sources.sh: 'apt-get source $package' failed (are deb-src lines in the apt sources? scripts/install-deps.sh web adds them):" >&2
    tail -5 "$work/apt-source.log" >&2
    rm -rf "$work"
    exit 1
  fi
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "${dest:?}/$package"
  mv "$unpacked" "$dest/$package"
  rm -rf "$work"
  touch "$dest/$package/.unpacked"
done
