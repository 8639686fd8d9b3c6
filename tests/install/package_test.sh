#!/usr/bin/env bash
# The Debian package scripts/build-deb.sh makes of this build: its control
# fields (name, the project's version, amd64, a Depends naming the SDL2
# and assimp libraries, zenity and the caption's font) and its file
# list (installed_files.txt under /usr, the man pages compressed, programs
# mode 755 and the rest 644, all owned by root), its copyright file, and the
# helper's path under /usr in the man page.
# Usage: package_test.sh SOURCE-DIR BUILD-DIR VERSION
set -uo pipefail
src=$1 build=$2 version=$3
command -v dpkg-shlibdeps >/dev/null || { echo "dpkg-shlibdeps missing (install dpkg-dev)"; exit 77; }
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

DEB_WORK="$work/pack" "$src/scripts/build-deb.sh" "$build" "$work" >"$work/build.log" 2>&1 ||
  fail "build-deb.sh: $(cat "$work/build.log")"
deb=$work/vedrik_${version}_amd64.deb
[ "$(tail -n 1 "$work/build.log")" = "$deb" ] || fail "build-deb.sh named '$(tail -n 1 "$work/build.log")', not $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vedrik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
[[ $(field Installed-Size) =~ ^[1-9][0-9]*$ ]] || fail "Installed-Size: $(field Installed-Size)"
# Each dependency by name, as a whole entry of the comma-separated list.
depends=$(field Depends)
names=" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends") "
for name in 'libsdl2-2\.0-0' 'libassimp[0-9]+' zenity fonts-dejavu-core; do
  grep -Eq " $name " <<<"$names" || fail "Depends lacks $name: $depends"
done

# The files: mode, owner and path of every entry that is not a folder.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $2, $6 }' | LC_ALL=C sort >"$work/listed"
while read -r path; do
  case $path in
    bin/* | lib/*) echo "-rwxr-xr-x root/root usr/$path" ;;
    share/man/*) echo "-rw-r--r-- root/root usr/$path.gz" ;;
    *) echo "-rw-r--r-- root/root usr/$path" ;;
  esac
done <"$(dirname "$0")/installed_files.txt" | LC_ALL=C sort >"$work/expected"
diff "$work/expected" "$work/listed" >"$work/files.diff" || fail "package files (- expected, + packed): $(cat "$work/files.diff")"

# The pages are gzip files of the page with this version.
dpkg-deb -x "$deb" "$work/root"
zcat "$work/root/usr/share/man/man1/vedrik.1.gz" | head -n 1 | grep -qF "\"vedrik $version\"" ||
  fail "vedrik.1.gz: $(zcat "$work/root/usr/share/man/man1/vedrik.1.gz" | head -n 1)"
# The rights in Debian's format, and the helper's path under /usr in the page.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$work/root/usr/share/doc/vedrik/copyright" || fail "usr/share/doc/vedrik/copyright is not in Debian's format"
zcat "$work/root/usr/share/man/man1/vedrik.1.gz" | grep -qF '/usr/lib/vedrik/vedrik\-import' ||
  fail "vedrik.1.gz does not name /usr/lib/vedrik/vedrik-import"
echo "PASS"
