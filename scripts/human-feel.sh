#!/usr/bin/env bash
# How the levels feel by hand: proves every level for a finger and plays
# ROUNDS rounds (300 by default) of three simulated players on each (random
# spray, straight at the enemies, a steady hand following the solution),
# then prints the table with their win rates and draws the chart.
#   scripts/human-feel.sh [CHART.png] [-- more solve options, e.g. --jobs 8 --out DIR]
# ROUNDS=N sets the rounds per player.
set -euo pipefail
cd "$(dirname "$0")/.."
# solve-all.sh reads the chart and the options after "--"; ours go last.
separator="--"
for arg in "$@"; do [ "$arg" = "--" ] && separator=""; done
exec scripts/solve-all.sh "$@" $separator --first --players "${ROUNDS:-300}"
