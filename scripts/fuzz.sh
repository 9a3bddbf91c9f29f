#!/usr/bin/env bash
# Builds the pack-reader fuzz target with clang-19 (libFuzzer, ASan, UBSan)
# into build-fuzz and runs it for a short fixed time on a seed corpus of packs
# that the target writes itself.  Usage: scripts/fuzz.sh [SECONDS]  (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DQUILLAMO_FUZZ=ON -DQUILLAMO_DESKTOP=OFF -DQUILLAMO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target packs_reader_fuzz

target=build-fuzz/src/packs/packs_reader_fuzz
corpus=build-fuzz/fuzz-corpus/packs_reader
mkdir -p "$corpus"
# Seeds: valid packs (object and array manifests), an empty data area, an
# entry beyond the file, a bare magic.
QUILLAMO_FUZZ_WRITE_SEEDS="$corpus" "$target" -runs=0 "$corpus" >/dev/null 2>&1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
