#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time, seeded with
# sample files: the content loaders (FUZZ_SECONDS each, 30 by default), the
# replay input and the two store formats (FUZZ_SHORT_SECONDS each, 10 by
# default). FUZZ_RUNS=N runs each for N inputs instead. Names on the command
# line (scene map replay plain secure) run only those. Each prints its
# figures; a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
short="${FUZZ_SHORT_SECONDS:-10}"
wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(scene map replay plain secure)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBANKSHOT_FUZZ=ON -DBANKSHOT_TESTS=OFF -DBANKSHOT_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target \
  fuzz_scene_loader fuzz_map_loader fuzz_replay_script fuzz_plain_store fuzz_secure_store >/dev/null
sample=tests/fixtures/content/sample

# fuzz CORPUS PROGRAM SECONDS DICT SEEDS...
fuzz() {
  local corpus="$1" program="$2" time="$3" dict="$4"
  shift 4
  [[ " ${wanted[*]} " == *" $corpus "* ]] || return 0
  local limit=(-max_total_time="$time")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  local log="build-fuzz/$corpus.log"
  mkdir -p "build-fuzz/corpus/$corpus"
  if ! "build-fuzz/tests/fuzz/$program" "${limit[@]}" -dict="$dict" "build-fuzz/corpus/$corpus" "$@" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzzing: ${program##*/} found a fault (log: $log)"
    exit 1
  fi
  echo "fuzzing: ${program##*/}: $(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#') runs, no findings"
}

fuzz scene content/fuzz_scene_loader "$seconds" tests/fuzz/content/content.dict \
  "$sample/scenes" "$sample/scenes/fragments" "$sample/templates"
fuzz map content/fuzz_map_loader "$seconds" tests/fuzz/content/content.dict "$sample/levels"
fuzz replay replay/fuzz_replay_script "$short" tests/fuzz/replay/replay.dict tests/fixtures/replays
fuzz plain prefs/fuzz_plain_store "$short" tests/fuzz/prefs/prefs.dict tests/fuzz/prefs/seeds
fuzz secure prefs/fuzz_secure_store "$short" tests/fuzz/prefs/prefs.dict tests/fuzz/prefs/seeds
