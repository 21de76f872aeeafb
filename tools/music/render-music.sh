#!/usr/bin/env bash
# Renders an ABC score to a looping Ogg Vorbis file:
#   render-music.sh SCORE.abc SOUNDFONT.sf2 OUT.ogg
# The score plays its tune twice and names the length of one pass in a
# comment line "% loop: N s". The second pass is kept: its start holds the
# tail of the first, just as a loop replays it, so the seam is silent.
set -euo pipefail
score="$1" soundfont="$2" out="$3"
seconds="$(sed -n 's/^% loop: *\([0-9.]*\) *s.*/\1/p' "$score" | head -n 1)"
if [ -z "$seconds" ]; then
  echo "$score: no '% loop: N s' line" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
abc2midi "$score" -o "$work/score.mid" -silent >/dev/null
# No chorus: its sweep would be at another phase at the seam.
fluidsynth -q -n -i -C 0 -R 1 -g 0.5 -r 44100 -F "$work/score.wav" "$soundfont" "$work/score.mid" >/dev/null
# The game plays music quietly, so the file is as loud as it can be without clipping.
sox -q "$work/score.wav" -C 6 "$out" trim "$seconds" "$seconds" gain -n -1
