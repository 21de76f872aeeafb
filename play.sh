#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to
# the game, for example: ./play.sh --scene "Level 2"
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bankshot -j "$(nproc)"
exec build/src/bankshot "$@"
