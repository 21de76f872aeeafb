#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser tests need:
# the compiler, the browser, the source-package tools, and Node with npm.
set -euo pipefail
wanted=(emscripten chromium dpkg-dev nodejs node-acorn)
# Debian's npm, unless this machine's Node comes with an npm of its own.
command -v npm >/dev/null || wanted+=(npm)
exec "$(dirname "$0")/install-deps.sh" "${wanted[@]}"
