#!/usr/bin/env bash
# Solves every level of the build list on all cores and fails when one is not
# proven: its best solution must replay to a three-star win. Prints the table
# and draws the difficulty chart (par and openness by level).
#   scripts/solve-all.sh [CHART.png] [-- more solve options, e.g. --budget 300 --out DIR]
# Uses the plain build (build/), building the program if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
chart="build/difficulty.png"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  chart="$1"
  shift
fi
[ "${1:-}" = "--" ] && shift
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bankshot >/dev/null
if build/src/bankshot solve --all --chart "$chart" "$@"; then
  echo "every level proven with three stars"
else
  status=$?
  echo "solve-all: not every level is proven (exit status $status)" >&2
  exit 1
fi
