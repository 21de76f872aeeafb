#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly and once
# under AddressSanitizer and UndefinedBehaviorSanitizer; then the campaigns'
# short forms.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Paths relative to the checkout, so that clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$PWD"
scripts/check-format.sh

jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBANKSHOT_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBANKSHOT_SANITIZE=ON -DBANKSHOT_BENCH=OFF -DBANKSHOT_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The campaigns, in short forms: kills in the middle of saving, random rounds
# under the sanitizers and the memory of a longer run, and the fuzzers (the
# content loaders, the replay input, the two store formats) for a bounded time.
scripts/crash-test.sh 20
SOAK_LONG_SECONDS=900 scripts/soak.sh 12
scripts/fuzz.sh

# The web build: its libraries (cached by version), the build, and its tests
# in headless Chromium against the desktop build above.
scripts/web-test.sh
