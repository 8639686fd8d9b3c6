#!/usr/bin/env bash
# Packs what `make install` installs, from a built folder, as a Debian package
# installing under /usr: the programs stripped, the man pages compressed, the
# shared libraries they link found by dpkg-shlibdeps, and beside them zenity
# (the file chooser) and the caption's font (the shell's fallback is
# DejaVuSansMono from fonts-dejavu-core). Nothing is compiled here.
# Usage: scripts/build-deb.sh BUILD OUT-DIR   (writes OUT-DIR/vedrik_VERSION_amd64.deb)
set -euo pipefail
umask 022
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "build-deb: $build is not a configured build folder" >&2; exit 2; }
arch=amd64
maintainer=${DEB_MAINTAINER:-vedrik developers <vedrik@localhost>}

# dpkg-shlibdeps reads debian/control and expects the binaries under
# debian/PACKAGE, as in a source package; the staging folder is BUILD/deb,
# or $DEB_WORK.
work=${DEB_WORK:-$build/deb}
stage=$work/debian/vedrik
rm -rf "$work"
mkdir -p "$stage/DEBIAN"
printf 'Source: vedrik\n\nPackage: vedrik\nArchitecture: %s\n' "$arch" >"$work/debian/control"

DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
# Compressed as Debian's pages are; man follows the flavour programs'
# ".so man1/vedrik.1" to the compressed vedrik.1.gz.
gzip -9n "$stage"/usr/share/man/man1/*.1

programs=()
for f in "$stage"/usr/bin/* "$stage"/usr/lib/vedrik/*; do programs+=("-e$f"); done
libraries=$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$libraries" ] || { echo "build-deb: dpkg-shlibdeps found no libraries" >&2; exit 1; }

cat >"$stage/DEBIAN/control" <<CONTROL
Package: vedrik
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk "$stage/usr" | cut -f1)
Depends: $libraries, zenity, fonts-dejavu-core
Section: graphics
Priority: optional
Description: software triangle rasterization test bed
 vedrik spins a 3D model in a window, drawing every frame in software in
 thirteen render modes (flat and Gouraud shading, environment, texture and
 bump mapping, their combinations, lines), in four builds of its drawing code
 (SSE2, SSE3, SSE4.1, AVX) that draw the same pictures. It reads 3DS files,
 and OBJ, glTF, PLY, STL, OFF and other formats through a helper process.
 .
 vedrik-render draws the same frames without a window, into PNG or raw files.
CONTROL

deb="$out/vedrik_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "$deb"
