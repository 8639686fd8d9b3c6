#!/usr/bin/env bash
# Builds the import library for the page's import worker with emscripten,
# from Debian's source packages (unpacked by web-sources.sh): zlib and its
# minizip, then assimp as a static library of its importers, without
# exporters, tools or tests, and with exceptions (its readers throw). Headers
# and libraries go to OUT/include and OUT/lib; a rerun only rebuilds what
# changed.
# Usage: scripts/web-assimp.sh SOURCES OUT [JOBS]
set -euo pipefail
sources=$1; out=$2; jobs=${3:-$(nproc)}
mkdir -p "$out/include" "$out/lib/pkgconfig" "$out/obj"
out=$(cd "$out" && pwd)
flags=(-O2 -fexceptions)

# zlib and minizip: a handful of C files each, compiled as Debian's build
# would, into static libraries.
zlib=$sources/zlib
zlib_files=(adler32 crc32 inffast inflate inftrees zutil uncompr compress deflate trees)
if [ ! -f "$out/lib/libz.a" ] || [ "$zlib/.unpacked" -nt "$out/lib/libz.a" ]; then
  objs=()
  for f in "${zlib_files[@]}"; do emcc "${flags[@]}" -c "$zlib/$f.c" -o "$out/obj/z-$f.o"; objs+=("$out/obj/z-$f.o"); done
  rm -f "$out/lib/libz.a"; emar rcs "$out/lib/libz.a" "${objs[@]}"
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$out/include/"
  objs=()
  for f in ioapi unzip; do
    emcc "${flags[@]}" -I"$out/include" -DNOCRYPT=0 -c "$zlib/contrib/minizip/$f.c" -o "$out/obj/mz-$f.o"
    objs+=("$out/obj/mz-$f.o")
  done
  rm -f "$out/lib/libminizip.a"; emar rcs "$out/lib/libminizip.a" "${objs[@]}"
  mkdir -p "$out/include/minizip"
  cp "$zlib/contrib/minizip/"{ioapi,unzip,zip}.h "$out/include/minizip/"
fi
cat >"$out/lib/pkgconfig/minizip.pc" <<PC
Name: minizip
Description: minizip built for WebAssembly
Version: 1.2
Cflags: -I$out/include/minizip
Libs: -L$out/lib -lminizip -lz
PC

# The header-only libraries Debian's assimp uses from its own packages.
for dir in utf8cpp stb; do
  if [ ! -d "/usr/include/$dir" ]; then
    echo "web-assimp.sh: /usr/include/$dir is missing (scripts/install-deps.sh web installs its package)" >&2
    exit 1
  fi
done

# Debian's assimp asks for its draco package's CMake file unconditionally;
# this build reads no Draco-compressed glTF (ASSIMP_ENABLE_DRACO stays
# undefined), so an empty one answers.
mkdir -p "$out/draco"
echo "# No Draco in the WebAssembly build of the import library." >"$out/draco/dracoConfig.cmake"

build=$out/assimp-build
# Configured once; the build reruns the configure itself when it must.
[ -f "$build/Makefile" ] || EM_PKG_CONFIG_PATH=$out/lib/pkgconfig emcmake cmake -S "$sources/assimp" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DCMAKE_C_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS="-fexceptions -I/usr/include/utf8cpp -isystem $out/include/hdr" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DCMAKE_C_FLAGS_RELEASE="-O2" \
  -DBUILD_SHARED_LIBS=OFF -DASSIMP_BUILD_TESTS=OFF -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF \
  -DASSIMP_BUILD_DOCS=OFF -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF \
  -DASSIMP_BUILD_ZLIB=OFF -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include" \
  -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_INSTALL=OFF -DASSIMP_INJECT_DEBUG_POSTFIX=OFF -Ddraco_DIR="$out/draco" \
  >"$out/assimp-configure.log"
# stb's header, as Debian's assimp includes it ("stb/stb_image.h"), without
# the rest of the system's headers.
mkdir -p "$out/include/hdr"
ln -sfn /usr/include/stb "$out/include/hdr/stb"
cmake --build "$build" -j "$jobs" --target assimp
# Copied with their times, so that what links them is remade only when
# they changed.
cp -p "$build"/lib/libassimp.a "$out/lib/"
mkdir -p "$out/include/assimp"
cp -rp "$sources/assimp/include/assimp/." "$out/include/assimp/"
cp -p "$build"/include/assimp/*.h "$out/include/assimp/" 2>/dev/null || true
