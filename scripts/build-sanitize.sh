#!/usr/bin/env bash
# The instrumented build, into build-sanitize (no window, no benchmarks):
# clang-19 with AddressSanitizer and UndefinedBehaviorSanitizer on every
# target, the libraries also with libFuzzer's coverage, so the one tree holds
# the libFuzzer targets (scripts/fuzz.sh runs them) and the unit tests that
# scripts/test.sh runs under the sanitizers. -O1 as usual for ASan (the
# tests themselves -O0, as in every build), line tables for its stack traces;
# assertions stay on. Each library precompiles the common headers, which
# scripts/tidy.sh reads too.
# Usage: scripts/build-sanitize.sh [TARGET...]   (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build-sanitize/build.ninja ]]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DQUILLAMO_SANITIZE=ON -DQUILLAMO_FUZZ=ON -DQUILLAMO_WERROR=ON -DQUILLAMO_PRECOMPILED_HEADERS=ON \
    -DQUILLAMO_DESKTOP=OFF -DQUILLAMO_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-sanitize ${1:+--target "$@"}
