#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to
# the game, for example: ./play.sh --scene "Level 2"
#   ./play.sh --web [--port N]   builds the web build and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/web-deps.sh build-web
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
  echo "Open the address below in a browser (a phone's view: the developer tools' device mode)."
  exec scripts/serve-web.py build-web/web "$@"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bankshot -j "$(nproc)"
exec build/src/bankshot "$@"
