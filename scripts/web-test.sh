#!/usr/bin/env bash
# Builds the web build and runs its tests in Debian's headless Chromium,
# driven by playwright-core from tests/web's lock file. Needs the desktop
# build to compare with (build/src/bankshot, or BANKSHOT_DESKTOP); test.sh
# builds it first.
# Every step either passes or stops the run with its error.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
start=$SECONDS

scripts/install-web-tools.sh
JOBS="$jobs" scripts/web-deps.sh build-web
export CCACHE_BASEDIR="$PWD"
cmake --preset web >/dev/null
cmake --build build-web -j "$jobs"
echo "web: libraries and build ready in $((SECONDS - start)) s"

desktop="${BANKSHOT_DESKTOP:-$PWD/build/src/bankshot}"
if [ ! -x "$desktop" ]; then
  echo "web tests compare with the desktop build, and $desktop is missing: build it first" >&2
  exit 1
fi
export BANKSHOT_DESKTOP="$desktop"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
(cd tests/web && node --test --test-concurrency=1 ./*.test.mjs)
echo "web: done in $((SECONDS - start)) s"
