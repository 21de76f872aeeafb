#!/usr/bin/env bash
# Kills a saving game at random moments, N times (default 100), and checks the
# stores it leaves: each must read back whole (never refused, never a mix of
# two saves), and hold at least the last generation the game had finished
# saving (no value lost). Then wins N rounds, each killed right after one of
# the store writes of its save (the first most of all) or not at all, and
# checks that each round's outcome (level and stars in the plain store, coins
# in the secure one) is there whole or not at all, and never goes back.
# Prints its figures; exits non-zero on any finding.
# Uses the plain build (build/), building the saving program if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target prefs_save_loop >/dev/null
program=build/tests/platform/prefs/prefs_save_loop

work="$(mktemp -d "${TMPDIR:-/tmp}/bankshot-crash-XXXXXX")"
trap 'rm -rf "$work"' EXIT
saves="$work/saves"
unreadable=0 lost=0 aside=0 inside=0 kills=0
for ((i = 1; i <= runs; i++)); do
  "$program" save "$saves" >"$work/out" 2>"$work/err" &
  child=$!
  # Past start-up (the secure store's key is slow to derive on purpose), then
  # a random moment in the next 200 ms, which spans tens of saves.
  until [ -s "$work/out" ] || ! kill -0 "$child" 2>/dev/null; do sleep 0.005; done
  sleep "$(printf '0.%03d' $((RANDOM % 200)))"
  kill -KILL "$child" 2>/dev/null || true
  wait "$child" 2>/dev/null || true
  kills=$((kills + 1))
  saved="$(grep -E '^[0-9]+$' "$work/out" | tail -n 1 || true)"
  saved="${saved:--1}"
  if compgen -G "$saves/*.tmp-*" >/dev/null; then inside=$((inside + 1)); fi

  read -r _ plain _ secure _ refused _ mixed < <("$program" check "$saves" 2>/dev/null)
  if [ "$refused" -ne 0 ] || [ "$mixed" -ne 0 ]; then
    unreadable=$((unreadable + 1))
    echo "run $i: a store was refused or mixed (plain $plain, secure $secure)"
  fi
  if [ "$plain" -lt "$saved" ] || [ "$secure" -lt "$saved" ]; then
    lost=$((lost + 1))
    echo "run $i: generation $saved was saved, the stores hold plain $plain, secure $secure"
  fi
  count=$(find "$saves" -name '*.corrupt-*' | wc -l)
  if [ "$count" -gt 0 ]; then
    aside=$((aside + count))
    find "$saves" -name '*.corrupt-*' -delete
  fi
done
echo "crash test: $kills kills ($inside inside a save): $unreadable unreadable stores, $lost lost values," \
  "$aside stores kept aside; last generation ${saved}"

# A round's save writes the secure store (its previous generation, then
# itself), notes the save in the install's key, then writes the plain store
# the same way: five renames. Half the kills land right after the first write
# that counts, the secure store's own.
rounds="$work/rounds"
partial=0 back=0 refusedRounds=0 roundKills=0 round=0
for ((i = 1; i <= runs; i++)); do
  if ((RANDOM % 2)); then after=2; else after=$((RANDOM % 6)); fi
  "$program" win "$rounds" "$after" >/dev/null 2>&1 &
  wait $! 2>/dev/null || roundKills=$((roundKills + 1))
  read -r _ now _ p _ r < <("$program" rounds "$rounds" 2>/dev/null)
  if [ "$p" -ne 0 ]; then
    partial=$((partial + 1))
    echo "round run $i: killed after write $after, the stores hold parts of two rounds"
  fi
  if [ "$r" -ne 0 ]; then refusedRounds=$((refusedRounds + 1)); fi
  if [ "$now" -lt "$round" ]; then
    back=$((back + 1))
    echo "round run $i: round $round went back to $now"
  fi
  round=$now
done
echo "crash test: $runs won rounds ($roundKills killed in their save): $partial partial rounds," \
  "$back rounds gone back, $refusedRounds refused stores; last round $round"
[ $((unreadable + lost + aside + partial + back + refusedRounds)) -eq 0 ]
