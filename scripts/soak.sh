#!/usr/bin/env bash
# Plays N random rounds (default 20) across every level under the sanitizer
# build (build-sanitize/), at most one game per core (SOAK_JOBS to use fewer):
# random shots and taps on the round's buttons, with random seeds. Then one
# long headless run of the plain build (SOAK_LONG_SECONDS of game time, an
# hour by default) whose resident memory is sampled as it goes. Prints its figures;
# exits non-zero on any sanitizer finding, crash or non-zero exit.
# `soak.sh --long-input SECONDS` only prints the long run's input.
set -euo pipefail
cd "$(dirname "$0")/.."

# The long run's input: a round every 10 s for $1 seconds of game time.
long_input() {
  awk -v long="$1" 'BEGIN {
    printf "{\"actions\": ["
    # Whole rounds only: an action past the end of the run would be refused.
    for (t = 0.3; t + 10 <= long; t += 10)
      printf "%s{\"at\": %.1f, \"tap\": \"Start Button\"}, {\"at\": %.1f, \"shoot\": {\"x\": 3.4, \"y\": -2.5}}, " \
             "{\"at\": %.1f, \"shoot\": {\"x\": 0, \"y\": 5}}, {\"at\": %.1f, \"shoot\": {\"x\": -3.4, \"y\": -2.5}}, " \
             "{\"at\": %.1f, \"tap\": \"Retry Button\"}, {\"at\": %.1f, \"tap\": \"Next Button\"}, " \
             "{\"at\": %.1f, \"tap\": \"Ad Close Button\"}", \
             (t > 1 ? ", " : ""), t, t + 1, t + 2, t + 3, t + 7.5, t + 8, t + 9.8
    printf "]}\n" }'
}
# `soak.sh --long-input SECONDS` prints that input and stops (for its test).
if [ "${1:-}" = "--long-input" ]; then
  long_input "$2"
  exit 0
fi
rounds="${1:-20}"
cores="$(nproc)"
jobs="${SOAK_JOBS:-$cores}"
[ "$jobs" -gt "$cores" ] && jobs="$cores"
[ "$rounds" -gt 0 ] && [ "$jobs" -gt "$rounds" ] && jobs="$rounds"
long="${SOAK_LONG_SECONDS:-3600}"
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBANKSHOT_SANITIZE=ON -DBANKSHOT_BENCH=OFF -DBANKSHOT_WERROR=ON >/dev/null
cmake --build build-sanitize --target bankshot >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBANKSHOT_WERROR=ON >/dev/null
cmake --build build --target bankshot >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/bankshot-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The levels are the numbered maps, in number order.
mapfile -t levels < <(ls content/levels | sed -nE 's/^level_([0-9]+)\.tmj$/Level \1/p' | sort -t' ' -k2 -n)

# A random round's input: start, then shots anywhere on screen and taps on
# whatever buttons the round may show, over 8 to 20 s. Prints its length.
script() {
  awk -v seed="$1" 'BEGIN {
    srand(seed)
    split("Start Button,Retry Button,Next Button,Skip Button,Double Coins Button,Levels Button,OK Button," \
          "Video Close Button,Ad Close Button", buttons, ",")
    t = 0.2 + rand(); printf "{\"actions\": [{\"at\": %.2f, \"tap\": \"Start Button\"}", t
    end = 8 + rand() * 12
    while ((t += 0.3 + rand() * 1.5) < end) {
      if (rand() < 0.8)
        printf ", {\"at\": %.2f, \"shoot\": {\"x\": %.2f, \"y\": %.2f}, \"hold\": %.2f}", t, rand() * 10 - 5, rand() * 16 - 8, rand() * 0.6
      else
        printf ", {\"at\": %.2f, \"tap\": \"%s\"}", t, buttons[int(rand() * 9) + 1]
    }
    printf "]}\n"
    printf "%d\n", end + 3 > "/dev/stderr"
  }'
}

# One round: exit status, signal or sanitizer report land in its own result file.
round() {
  local i="$1" level="${levels[$(( $1 % ${#levels[@]} ))]}"
  local input="$work/round-$i.json" seconds
  seconds="$(script "$((i * 7919 + ${SOAK_SEED:-1}))" 2>&1 >"$input")"
  local status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-sanitize/src/bankshot --headless --scene "$level" --input "$input" --seconds "$seconds" --seed "$i" \
    >/dev/null 2>"$work/round-$i.err" || status=$?
  local kind=ok
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/round-$i.err"; then
    kind=sanitizer
  elif [ "$status" -gt 128 ]; then
    kind=crash
  elif [ "$status" -ne 0 ]; then
    kind=exit
  fi
  echo "$kind $i $level $status" >"$work/result-$i"
  [ "$kind" = ok ] && rm -f "$work/round-$i.err" "$input"
  return 0
}
export -f round script
export work
levels_list="$(IFS=,; echo "${levels[*]}")"
export levels_list

seq 1 "$rounds" | xargs -P "$jobs" -I{} bash -c 'IFS=, read -ra levels <<<"$levels_list"; round {}'
cat "$work"/result-* >"$work/results" 2>/dev/null || true
findings=0
for kind in sanitizer crash exit; do
  count=$(grep -c "^$kind " "$work/results" || true)
  eval "$kind=$count"
  findings=$((findings + count))
done
# Each finding's input and output are kept in the current folder, to replay it.
while read -r kind i level status; do
  [ "$kind" = ok ] && continue
  echo "round $i ($level, seed $i): $kind, status $status; its input and output: soak-round-$i.json, soak-round-$i.err"
  head -n 20 "$work/round-$i.err"
  cp "$work/round-$i.json" "soak-round-$i.json"
  cp "$work/round-$i.err" "soak-round-$i.err"
done <"$work/results"

# The long run, with no report, as a window game plays: a round every 10 s
# (it wins Level 1, then loses and retries Level 2 over and over, closing the
# app-open ad that every few lost rounds bring), so that scenes load, ads
# show and analytics lines are written all along. Its memory should stay flat.
long_input "$long" >"$work/long.json"
build/src/bankshot --headless --scene "Level 1" --input "$work/long.json" --seconds "$long" \
  --data-dir "$work/long-saves" >/dev/null 2>"$work/long.err" &
pid=$!
samples=()
while sleep 0.25 && kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$((rss / 1024))")
done
longStatus=0
wait "$pid" || longStatus=$?
[ "$longStatus" -ne 0 ] && { echo "the long run exited with status $longStatus"; findings=$((findings + 1)); }

echo "soak: $rounds rounds on ${#levels[@]} levels, $jobs at a time: $sanitizer sanitizer findings, $crash crashes," \
  "$exit non-zero exits"
if [ ${#samples[@]} -gt 0 ]; then
  n=${#samples[@]}
  peak=$(printf '%s\n' "${samples[@]}" | sort -n | tail -n 1)
  echo "soak: long run of $long s of game time, $n samples (4 a second) of its resident memory: ${samples[0]} MB at start," \
    "${samples[$((n / 2))]} MB halfway, ${samples[$((n - 1))]} MB at the end, $peak MB at most"
fi
[ "$findings" -eq 0 ]
