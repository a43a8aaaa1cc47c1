#!/usr/bin/env bash
# Configures and builds one flavour of the tree: build.sh release|sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_BUILD_BENCH=ON) ;;
  sanitize) options=(-DCMAKE_BUILD_TYPE=Debug -DKELVORA_SANITIZE=ON) ;;
  *) echo "usage: $0 release|sanitize" >&2; exit 2 ;;
esac
cmake -S . -B "build/$flavour" -G Ninja -DKELVORA_WERROR=ON "${options[@]}" >/dev/null
cmake --build "build/$flavour"
