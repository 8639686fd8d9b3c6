#!/usr/bin/env bash
# The WebAssembly build (make web), offline with Debian's emscripten: the
# threaded build in WEB (vedrik-render and the writer for node, the page's
# module with threads, the node tests), the page's module without threads in
# WEB/single, and the site, static files only, in WEB/site.
# Usage: scripts/web-build.sh [WEB] [JOBS] [NATIVE-BUILD]
# NATIVE-BUILD is the native build whose vedrik-render the node tests compare
# against (default: build).
set -euo pipefail
web=${1:-build-web}; jobs=${2:-$(nproc)}; native=${3:-build}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# emscripten's linker runs node scripts that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
  echo "web-build.sh: emscripten and node are needed (scripts/install-deps.sh web installs them)" >&2
  exit 1
fi
mkdir -p "$web"
web=$(cd "$web" && pwd)
native=$(cd "$source_dir" && mkdir -p "$native" && cd "$native" && pwd)
"$source_dir/scripts/web-sources.sh" "$web/sources" meshoptimizer zlib assimp
# The import library for the page's import worker (built once, then only
# what changed).
"$source_dir/scripts/web-assimp.sh" "$web/sources" "$web/deps" "$jobs"

configure() {  # configure <dir> [cmake args...]
  local dir=$1; shift
  # emcmake would run the build's node programs with a flag this node refuses.
  emcmake "$source_dir/scripts/configure.sh" "$dir" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DVEDRIK_WEB_SOURCES="$web/sources" -DVEDRIK_WEB_ASSIMP="$web/deps" "$@" >/dev/null
}
configure "$web" -DVEDRIK_WEB_THREADS=ON -DVEDRIK_NATIVE_BUILD="$native"
cmake --build "$web" -j "$jobs"
configure "$web/single" -DVEDRIK_WEB_THREADS=OFF
cmake --build "$web/single" -j "$jobs" --target vedrik-web vedrik-import-web

site="$web/site"
rm -rf "$site.new"
mkdir -p "$site.new"
cp "$source_dir"/src/app/web/site/* "$site.new/"
cp "$web"/src/app/web/vedrik-web.{js,wasm,worker.js} "$site.new/"
cp "$web"/single/src/app/web/vedrik-web-single.{js,wasm} "$web"/single/src/app/web/vedrik-import-web.{js,wasm} "$site.new/"
cp "$web/models/sample.3ds" "$site.new/"
rm -rf "$site"
mv "$site.new" "$site"
echo "The site is in $site: make web-serve serves it on http://127.0.0.1:8642/"
