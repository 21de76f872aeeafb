#!/usr/bin/env bash
# Writes the report of every stored replay input (tests/fixtures/replays),
# the solver's first proof of Level 3 and a screenshot of every level in
# play into OUT, one file each, so that a change to how levels load can be
# shown to change nothing:
#
#   tools/levelmap/replay-reports.sh /tmp/before
#   ...change, rebuild...
#   tools/levelmap/replay-reports.sh /tmp/after && diff -r /tmp/before /tmp/after
set -euo pipefail
out=${1:?usage: replay-reports.sh OUT [BUILD [CHECKOUT]]}
build=${2:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -z "${3:-}" ] || root=$(cd "$3" && pwd)  # another checkout's content and replays
game=$(cd "$build" && pwd)/src/bankshot
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$root"
for input in tests/fixtures/replays/*.json; do
  name=$(basename "$input" .json)
  number=$(sed -nE 's/^(.*-)?level([0-9]+)-.*/\2/p' <<<"$name")
  [ -n "$number" ] || continue
  rm -rf "$scratch/xdg"
  (cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$game" --headless --scene "Level $number" --input "$root/$input" \
    --seconds 20 --report "$out/$name.report.json" >/dev/null 2>&1) || echo "$name: exit $?" >>"$out/exits.txt"
done
start='{"actions": [{"at": 0.3, "tap": "Start Button"}]}'
echo "$start" >"$scratch/start.json"
for map in "$root"/content/levels/level_*.tmj; do
  number=$(basename "$map" .tmj | sed 's/^level_//')
  rm -rf "$scratch/xdg"
  (cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$game" --headless --scene "Level $number" --input "$scratch/start.json" \
    --seconds 1.5 --screenshot "$out/level$number.png" --screenshot-at 1.2 >/dev/null 2>&1) ||
    echo "screenshot $number: exit $?" >>"$out/exits.txt"
done
rm -rf "$scratch/xdg"
(cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$game" solve --scene "Level 3" --first --players 0 >"$out/solve-level3.txt" 2>&1) ||
  echo "solve: exit $?" >>"$out/exits.txt"
echo "$(ls "$out" | wc -l) files in $out"
