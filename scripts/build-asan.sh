#!/usr/bin/env bash
# The host and its tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# into build-asan (no window, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLAMO_SANITIZE=ON -DQUILLAMO_WERROR=ON \
  -DQUILLAMO_DESKTOP=OFF -DQUILLAMO_BENCHMARKS=OFF >/dev/null
cmake --build build-asan
