#!/usr/bin/env bash
# A staged install of this build (DESTDIR and a prefix of its own, outside
# the build tree) and the installed programs run from there:
# - the tree holds exactly the files of installed_files.txt, the programs
#   and the import helper executable;
# - the desktop entry runs the program with the file (Exec has %f) and names
#   model types that this system's MIME database or the installed types file
#   defines, the 3DS, OBJ, glTF, GLB, STL, PLY and OFF ones among them;
# - the programs are stripped;
# - the man pages format without warnings, give every option of their
#   program's --help an entry, name the helper under this prefix in FILES
#   and the importer's variables in ENVIRONMENT, and the flavour programs'
#   pages lead to vedrik's;
# - installed vedrik-render reads an OBJ file through the installed helper,
#   and with that helper gone says so, never taking the build tree's;
# - the desktop entry's command, with the installed bin folder on PATH,
#   opens the window on an OBJ model: its vertex dots in mode 0, and zoomed
#   out and shaded in mode 2 a solid in the middle of the frame; Esc ends it
#   with 0.
# Needs VEDRIK_BUILD_DIR, VEDRIK_CMAKE, VEDRIK_PROBE and VEDRIK_E2E_OUT.
set -uo pipefail
case_name=installed-tree
out_dir="$VEDRIK_E2E_OUT"
rm -rf "$out_dir"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
export NO_AT_BRIDGE=1

stage=$work/stage
prefix=/opt/vedrik-installed
root=$stage$prefix
DESTDIR="$stage" "$VEDRIK_CMAKE" --install "$VEDRIK_BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"

# The files, and nothing else.
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
LC_ALL=C sort "$here/installed_files.txt" | diff - "$work/files" >"$work/files.diff" ||
  fail "installed files (- expected, + installed): $(cat "$work/files.diff")"
[ -z "$(find "$stage" -path "$root" -prune -o -type f -print)" ] || fail "files outside the prefix: $(find "$stage" -type f | grep -v "^$root/")"
for f in "$root"/bin/* "$root"/lib/vedrik/vedrik-import; do
  [ -x "$f" ] || fail "$f is not executable"
  # Stripped, as the package has them: no symbol table, no debug information.
  sections=$(readelf -S -W "$f") || fail "$f: readelf failed"
  ! grep -qE ' \.(symtab|debug_[a-z]+) ' <<<"$sections" || fail "$f is not stripped"
done

# The desktop entry.
entry=$root/share/applications/vedrik.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate")"
fi
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ " $exec_line " == *" %f "* ]] || fail "Exec '$exec_line' does not pass the file (%f)"
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
for t in image/x-3ds model/obj model/gltf+json model/gltf-binary model/stl model/x-ply model/x-off; do
  [[ " $types " == *" $t "* ]] || fail "MimeType lacks $t: $types"
done
for t in $types; do
  [ -f "/usr/share/mime/$t.xml" ] || grep -q "<mime-type type=\"$t\">" "$root/share/mime/packages/vedrik.xml" ||
    fail "MimeType names $t, which neither this system's MIME database nor vedrik.xml defines"
done

# The man pages.
man_dir=$root/share/man
for page in "$man_dir"/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$man_dir" man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# FILES names the helper under this install's prefix; ENVIRONMENT names the
# variables the programs read.
for page in vedrik vedrik-render; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man_dir/man1/$page.1" 2>/dev/null | col -b)
  grep -qF "$prefix/lib/vedrik/vedrik-import" <<<"$text" || fail "$page.1 does not name $prefix/lib/vedrik/vedrik-import"
  for variable in VEDRIK_IMPORTER VEDRIK_IMPORT_SECONDS; do
    sed -n '/^ENVIRONMENT/,/^FILES/p' <<<"$text" | grep -qE "^ +$variable\$" || fail "$page.1 lists no $variable in ENVIRONMENT"
  done
done
for program in vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx; do
  [ "$(MANPATH="$man_dir" man -w "$program")" = "$man_dir/man1/vedrik.1" ] || fail "man $program does not show vedrik.1"
done
for program in vedrik vedrik-render; do
  "$root/bin/$program" --help >"$work/help" 2>&1
  for option in $(grep -o -- '--[a-z][a-z0-9-]*' "$work/help" | sort -u); do
    # An entry of its own: a line ".B \-\-name" or ".BI \-\-name ARG".
    grep -qE -- "^\.BI? \\\\-\\\\-${option#--}( |\$)" "$man_dir/man1/$program.1" ||
      fail "$program.1 has no entry for $option from --help"
  done
done

# A small OBJ model: an octahedron, eight triangles on six vertices.
{
  printf 'v %s\n' '1 0 0' '-1 0 0' '0 1 0' '0 -1 0' '0 0 1' '0 0 -1'
  printf 'f %s\n' '1 3 5' '3 2 5' '2 4 5' '4 1 5' '3 1 6' '2 3 6' '4 2 6' '1 4 6'
} >"$work/model.obj"

# The installed helper, and only it.
"$root/bin/vedrik-render" --model "$work/model.obj" --mode 2 --png "$work/model.png" >"$work/render.log" 2>&1 ||
  fail "installed vedrik-render on an OBJ file: $(cat "$work/render.log")"
[ -s "$work/model.png" ] || fail "installed vedrik-render wrote no PNG"
mv "$root/lib/vedrik/vedrik-import" "$work/vedrik-import"
"$root/bin/vedrik-render" --model "$work/model.obj" --png "$work/none.png" >"$work/render.log" 2>&1
rc=$?
[ "$rc" -eq 2 ] && grep -q 'the importer vedrik-import is not installed' "$work/render.log" ||
  fail "without the installed helper: rc $rc, $(cat "$work/render.log")"
mv "$work/vedrik-import" "$root/lib/vedrik/vedrik-import"

# The window, started as the desktop entry starts it.
start_display
command_line=${exec_line//%f/$work/model.obj}
# shellcheck disable=SC2086
start_app env PATH="$root/bin:$PATH" $command_line
window=$(find_window 'Tessivar .*') || fail "no window appeared"
# Mode 0 on the grey strip: the six vertices as dots, hardly more.
wait_for first-frame 60 '[ "$S_strip" = c8c8c8 ] && ((S_captionWhite > 2000 && S_captionDark > 100 && S_lit > 0 && S_lit < 50))'
focus "$window"
# Zoomed out (F4) and Gouraud-shaded (mode 2): a solid of some 100 000
# pixels, whatever its turn, around the middle of the frame with black all
# round it (the image area is rows 30 to 704, columns 0 to 1199).
key F4 space space
wait_for shaded 30 '[ "$S_strip" = 000000 ] && ((S_lit > 50000 && S_lit < 300000)) &&
  ((S_top > 70 && S_bottom < 665 && S_left > 280 && S_right < 920)) &&
  (((S_left + S_right) / 2 > 560 && (S_left + S_right) / 2 < 640 && (S_top + S_bottom) / 2 > 327 && (S_top + S_bottom) / 2 < 407))'
key Escape
wait_exit 15
[ "$app_rc" -eq 0 ] || fail "Esc: exit code $app_rc"
echo "PASS ($case_name)"
