#!/usr/bin/env bash
# The tracked files' names: letters, digits and . _ - + / only. A name with a
# '$' (a shell variable left unexpanded by a script, as '$blobfile' was), a
# blank, a quote or another character a shell would take apart is a file
# that got in by mistake. Skipped outside a git checkout.
# Usage: tracked_names_test.sh SOURCE-DIR
set -uo pipefail
src=$1
if ! command -v git >/dev/null || ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not run: $src is not a git checkout"
  exit 77
fi
bad=$(git -C "$src" ls-files -z | tr '\0' '\n' | grep -v -E '^[A-Za-z0-9._/+-]+$')
[ -z "$bad" ] || { echo "FAILED: tracked files with names that do not belong: $bad"; exit 1; }
# And .gitignore keeps the unexpanded ones out of `git add`.
git -C "$src" check-ignore -q --no-index '$blobfile' || { echo "FAILED: .gitignore does not keep out '\$blobfile'"; exit 1; }
echo "tracked names: all plain"
