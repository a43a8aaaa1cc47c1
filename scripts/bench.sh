#!/usr/bin/env bash
# Builds the release tree and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
for bench in build/release/bench/kelvora_bench_*; do
  "$bench" "$@"
done
