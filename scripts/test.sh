#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test twice: in the release
# build and under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
for flavour in release sanitize; do
  scripts/build.sh "$flavour"
  # A test that hangs (a modal box nobody answers) fails after five minutes.
  ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs" --timeout 300
done
