#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with Clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for SECONDS
# seconds: scripts/fuzz.sh SECONDS. Inputs that fail are kept in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORA_BUILD_FUZZ=ON -DKELVORA_SANITIZE=ON -DKELVORA_WERROR=ON \
  -DKELVORA_BUILD_GUI=OFF -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
while read -r target; do
  [ -n "$target" ] || continue
  # New inputs go to a working corpus; the seeds in the repository stay as they are.
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  echo "== $target: $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/$target-" "$work" "${seeds[@]}"; then
    failed+=("$target")
  fi
done <"$build/fuzz-targets.txt"

if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
