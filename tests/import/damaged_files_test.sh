#!/usr/bin/env bash
# Usage: damaged_files_test.sh VEDRIK-RENDER FAKE-IMPORTER WORK-FOLDER
# Damaged files of each foreign format, written here: truncated, with wrong
# counts, indices out of range and huge declared sizes. vedrik-render must
# refuse each with exit code 2 and one line on stderr that names the file,
# write no output, and neither crash nor hang (each run is under timeout;
# the helper gets 3 s of processor time instead of 30). Then a helper that
# crashes: its signal is named.
set -uo pipefail
render=$1; fake=$2; work=$3
rm -rf "$work"; mkdir -p "$work"
export VEDRIK_IMPORT_SECONDS=3
passed=0; failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# refused FILE [TEXT]: exit 2, one line "vedrik-render: FILE: ..." holding TEXT.
refused() {
  local path=$1 text=${2:-}
  rm -f "$work/out.png"
  timeout 60 "$render" --model "$path" --png "$work/out.png" >"$work/stdout" 2>"$work/stderr"
  local rc=$?
  local name; name=$(basename "$path")
  if [ "$rc" -ne 2 ]; then bad "$name: exit $rc, wanted 2: $(head -c 300 "$work/stderr")"; return; fi
  if [ "$(wc -l <"$work/stderr")" -ne 1 ]; then bad "$name: stderr is not one line: $(head -c 300 "$work/stderr")"; return; fi
  if ! grep -q -F "vedrik-render: $path: " "$work/stderr"; then bad "$name: $(cat "$work/stderr")"; return; fi
  if [ -n "$text" ] && ! grep -q -F "$text" "$work/stderr"; then bad "$name: $(cat "$work/stderr"), wanted '$text'"; return; fi
  [ ! -e "$work/out.png" ] || { bad "$name: wrote an output"; return; }
  echo "ok: $name: $(cat "$work/stderr")"
  ok
}

# loaded FILE: the library repairs some damage itself; such a file loads.
loaded() {
  local path=$1 name; name=$(basename "$1")
  rm -f "$work/out.png"
  timeout 60 "$render" --model "$path" --png "$work/out.png" >"$work/stdout" 2>"$work/stderr"
  local rc=$?
  if [ "$rc" -ne 0 ] || [ ! -s "$work/out.png" ]; then bad "$name: exit $rc, wanted 0 and a frame: $(head -c 300 "$work/stderr")"; return; fi
  echo "ok: $name: loaded as the library repaired it"
  ok
}

w() { printf "$2" >"$work/$1"; }
# Binary pieces: little-endian 32-bit words and floats as octal escapes.
le32() { printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

# OBJ
w obj-truncated.obj 'v 0 0 0\nv 1 0 0\nv 0 1'
w obj-index-out-of-range.obj 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n'
w obj-negative-index.obj 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf -7 2 3\n'
w obj-huge-index.obj 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n'
w obj-no-faces.obj 'v 0 0 0\nv 1 0 0\n'
# PLY
ply_head='ply\nformat ascii 1.0\nelement vertex %s\nproperty float x\nproperty float y\nproperty float z\nelement face %s\nproperty list uchar int vertex_indices\nend_header\n'
w ply-truncated.ply "$(printf "$ply_head" 3 1)0 0 0\n1 0 0\n0 1"
w ply-too-few-vertices.ply "$(printf "$ply_head" 5 1)0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"
w ply-index-out-of-range.ply "$(printf "$ply_head" 3 1)0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"
w ply-huge-count.ply "$(printf "$ply_head" 4000000000 4000000000)0 0 0\n"
w ply-header-cut.ply 'ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n'
bin_head='ply\nformat binary_little_endian 1.0\nelement vertex %s\nproperty float x\nproperty float y\nproperty float z\nelement face %s\nproperty list uchar int vertex_indices\nend_header\n'
w ply-binary-huge-count.ply "$(printf "$bin_head" 2000000000 1)\0\0\0\0"
# STL
w stl-truncated.stl 'solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0'
w stl-no-facets.stl 'solid t\nendsolid t\n'
w stl-binary-huge-count.stl "$(printf '%080d' 0)$(le32 1000000000)$(printf '%050d' 0)"
w stl-binary-cut.stl "$(printf '%080d' 0)$(le32 2)$(printf '%070d' 0)"
# OFF
w off-truncated.off 'OFF\n3 1 0\n0 0 0\n1 0'
w off-huge-count.off 'OFF\n999999999 999999999 0\n0 0 0\n'
# The library's OFF reader takes an index past the last vertex as the last
# vertex, and the missing corners of a face as vertex 0.
mkdir -p "$work/repaired"
printf 'OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 5\n' >"$work/repaired/off-index-out-of-range.off"
printf 'OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n9 0 1 2\n' >"$work/repaired/off-wrong-corner-count.off"
# glTF, with the buffer embedded
buffer=$( (printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\200?\0\0\0\0\0\0\0\0\0\0\0\0\0\0\200?\0\0\0\0'; printf '\0\0\0\0\1\0\0\0\7\0\0\0') | base64 -w0)
gltf() {  # gltf BYTELENGTH VERTEXCOUNT INDEXCOUNT
  printf '{"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],'
  printf '"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],'
  printf '"buffers":[{"uri":"data:application/octet-stream;base64,%s","byteLength":%s}],' "$buffer" "$1"
  printf '"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],'
  printf '"accessors":[{"bufferView":0,"componentType":5126,"count":%s,"type":"VEC3"},' "$2"
  printf '{"bufferView":1,"componentType":5125,"count":%s,"type":"SCALAR"}]}\n' "$3"
}
gltf 48 3 3 >"$work/gltf-index-out-of-range.gltf"
gltf 4000000000 3 3 >"$work/gltf-huge-buffer.gltf"
gltf 48 1000000000 3 >"$work/gltf-huge-count.gltf"
gltf 48 3 3 | head -c 200 >"$work/gltf-truncated.gltf"
# GLB: the header claims more than the file holds, or a chunk runs past the end
w glb-truncated.glb "glTF$(le32 2)$(le32 4000)$(le32 100)JSON{\"asset\""
w glb-huge-chunk.glb "glTF$(le32 2)$(le32 40)$(le32 4000000000)JSON{}  "

for f in "$work"/*.obj "$work"/*.ply "$work"/*.stl "$work"/*.off "$work"/*.gltf "$work"/*.glb; do refused "$f"; done
for f in "$work"/repaired/*; do loaded "$f"; done

# Faces, but none with an area: a black frame is no model.
mkdir -p "$work/flat"
printf 'v 0 0 0\nf 1 1 1\nf 1 1 1\nf 1 1 1\nf 1 1 1\nf 1 1 1\nf 1 1 1\nf 1 1 1\nf 1 1 1\n' >"$work/flat/one-vertex.obj"
printf 'OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 0 1\n3 1 2 2\n' >"$work/flat/repeated-corners.off"
for f in "$work"/flat/*; do refused "$f" "could not read the model: the model has no face with an area"; done

# No format at all, and a helper that crashes or hangs.
w notes.txt 'a shopping list, not a model\n'
refused "$work/notes.txt" "not a 3DS file (it does not begin with 4D 4D, the id of the main chunk), nor in a format the importer knows"
w segv.obj 'segv'
VEDRIK_IMPORTER=$fake refused "$work/segv.obj" "could not read the model: the importer stopped (signal 11)"
w sleep.obj 'sleep'
VEDRIK_IMPORT_SECONDS=1 VEDRIK_IMPORTER=$fake refused "$work/sleep.obj" "the importer took longer than 6 s"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
