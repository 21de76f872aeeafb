#!/usr/bin/env bash
# Builds the content loaders' fuzzers with clang and runs each for a bounded
# time, seeded with the sample content. A finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBANKSHOT_FUZZ=ON -DBANKSHOT_TESTS=OFF -DBANKSHOT_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_scene_loader fuzz_map_loader -j "$(nproc)"
sample=tests/fixtures/content/sample
mkdir -p build-fuzz/corpus/scene build-fuzz/corpus/map
build-fuzz/tests/fuzz/content/fuzz_scene_loader -max_total_time="$seconds" -dict=tests/fuzz/content/content.dict \
  build-fuzz/corpus/scene "$sample/scenes" "$sample/scenes/fragments" "$sample/templates"
build-fuzz/tests/fuzz/content/fuzz_map_loader -max_total_time="$seconds" -dict=tests/fuzz/content/content.dict \
  build-fuzz/corpus/map "$sample/levels"
echo "fuzzing: no findings in ${seconds} s per loader"
