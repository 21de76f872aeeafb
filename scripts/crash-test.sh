#!/usr/bin/env bash
# Kills a saving game at random moments, N times (default 100), and checks the
# stores it leaves: each must read back whole (never refused, never a mix of
# two saves), and hold at least the last generation the game had finished
# saving (no value lost). Then wins N rounds, each killed right after one of
# the store writes of its save (the first most of all) or not at all, and
# checks that each round's outcome (level and stars in the plain store, coins
# in the secure one) is there whole or not at all, and never goes back. Last,
# N/10 (at least 3) real games win Level 3 with its stored solution and are
# killed right after a store write (most of them right after the secure
# store's, the win's first); the next start must hold all of the round or none.
# Prints its figures; exits non-zero on any finding.
# Uses the plain build (build/), building the saving program if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBANKSHOT_WERROR=ON >/dev/null
cmake --build build --target prefs_save_loop kill_after_rename bankshot >/dev/null
program=build/tests/platform/prefs/prefs_save_loop
killer="$PWD/build/tests/platform/prefs/libkill_after_rename.so"
game="$PWD/build/src/bankshot"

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
games=$((runs / 10))
[ "$games" -lt 3 ] && games=3
echo '{"actions": []}' >"$work/nothing.json"
gamePartial=0 gameKills=0 gameWins=0
for ((i = 1; i <= games; i++)); do
  saves="$work/game-$i"
  if ((RANDOM % 4)); then target=secure.dat after=1; else target=prefs.json after=$((RANDOM % 3 + 1)); fi
  LD_PRELOAD="$killer" BANKSHOT_KILL_AFTER_RENAME_OF="$target" BANKSHOT_KILL_AFTER_RENAMES="$after" \
    "$game" --headless --scene "Level 3" --input content/solutions/level3.json --seconds 8 --data-dir "$saves" \
    >/dev/null 2>&1 &
  wait $! 2>/dev/null || gameKills=$((gameKills + 1))
  # The next start finishes what it can and reports the balance.
  coins="$("$game" --headless --scene "Level 3" --input "$work/nothing.json" --seconds 0.1 --data-dir "$saves" \
    --report - 2>/dev/null | grep -oE '"coinBalance": [0-9]+' | grep -oE '[0-9]+$' || echo -1)"
  stars="$(grep -oE '"BestStars_3": [0-9]+' "$saves/prefs.json" | grep -oE '[0-9]+$' || echo 0)"
  highest="$(grep -oE '"HighestLevelReached": [0-9]+' "$saves/prefs.json" | grep -oE '[0-9]+$' || echo 0)"
  if [ "$stars" -eq 3 ] && [ "$highest" -eq 4 ] && [ "$coins" -gt 0 ]; then
    gameWins=$((gameWins + 1))
  elif [ "$stars" -ne 0 ] || [ "$highest" -gt 3 ] || [ "$coins" -ne 0 ]; then
    gamePartial=$((gamePartial + 1))
    echo "game $i: killed after write $after of $target, then stars $stars, highest level $highest, $coins coins"
  fi
  rm -rf "$saves"
done
echo "crash test: $games games winning Level 3 ($gameKills killed after a store write): $gamePartial partial rounds," \
  "$gameWins rounds kept whole"
[ $((unreadable + lost + aside + partial + back + refusedRounds + gamePartial)) -eq 0 ]
