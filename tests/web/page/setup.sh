#!/usr/bin/env bash
# The set-up of the page's browser tests: the npm packages of the lock file
# (puppeteer-core, pngjs) installed with npm ci into DIR/node_modules, once
# for each lock file. Without npm, or when npm ci cannot install them (no
# registry), a skip with the reason; the tests then skip too.
# Usage: setup.sh DIR
set -uo pipefail
dir=$1 here=$(cd "$(dirname "$0")" && pwd)
if ! command -v npm >/dev/null; then
  echo "skip: npm is not installed (scripts/install-deps.sh web installs it)"
  exit 77
fi
mkdir -p "$dir"
if [ -d "$dir/node_modules" ] && cmp -s "$here/package-lock.json" "$dir/package-lock.json"; then
  echo "the packages of $here/package-lock.json are in $dir/node_modules"
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dir/"
if ! (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts >npm.log 2>&1); then
  rm -rf "$dir/node_modules"
  echo "skip: npm ci could not install the packages of the lock file:"
  tail -5 "$dir/npm.log"
  exit 77
fi
echo "installed the packages of $here/package-lock.json in $dir/node_modules"
