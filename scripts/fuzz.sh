#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for 60 seconds (QEV_FUZZ_SECONDS). Any crash, leak or hang fails the run.
set -euo pipefail
BUILD=${1:-build-fuzz}
SECONDS_EACH=${QEV_FUZZ_SECONDS:-60}
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DQEV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$BUILD" --target fuzzers -j "$(nproc)"
shopt -s nullglob
for f in "$BUILD"/fuzz-bin/fuzz_*; do
  name=$(basename "$f")
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [[ -d "fuzz/seeds/$name" ]] && seeds=("fuzz/seeds/$name")
  echo "fuzzing $name for ${SECONDS_EACH}s"
  "$f" -max_total_time="$SECONDS_EACH" -timeout=10 -artifact_prefix="$BUILD/$name-" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" "${seeds[@]}" > "$BUILD/$name.log" 2>&1 || { tail -50 "$BUILD/$name.log"; exit 1; }
done
echo "fuzzing done"
