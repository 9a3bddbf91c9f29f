#!/usr/bin/env bash
# Builds every libFuzzer target (src/*/*_fuzz.cpp) in the sanitizer build
# (scripts/build-sanitize.sh: clang-19, libFuzzer, ASan and UBSan) and runs
# each for a short fixed time with a fixed seed, several at once, starting
# from its seeds and regression cases under tests/fuzz/<target>/. An input
# that crashes, hangs or runs out of memory is kept in
# tests/fuzz/<target>/regressions/, which the target's CTest replay runs from
# then on. Prints one line per target; fails on any finding.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default 20 s per target;
# QUILLAMO_FUZZ_JOBS targets at once, default one per core)
#        scripts/fuzz.sh --build-only   (builds every target, runs none)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [[ ${1:-} == --build-only ]]; then
  build_only=true
  shift
fi
seconds=${1:-20}
shift || true
if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(find src -name '*_fuzz.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi

mkdir -p build-sanitize/fuzz-logs
if ! scripts/build-sanitize.sh "${targets[@]}" >build-sanitize/fuzz-logs/build.log 2>&1; then
  cat build-sanitize/fuzz-logs/build.log
  exit 1
fi
if $build_only; then
  exit 0
fi

# One target: the run's log stays in build-sanitize/fuzz-logs; the summary line
# takes the figures of libFuzzer's last status line and final statistics.
run_target() {
  local stem=$1 seconds=$2
  local binary corpus=build-sanitize/fuzz-corpus/$stem log=build-sanitize/fuzz-logs/$stem.log
  local regressions=tests/fuzz/$stem/regressions
  binary=$(find build-sanitize/src -name "$stem" -type f -perm -u+x | head -n1)
  mkdir -p "$corpus" "$regressions"
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" -seed=1 -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$regressions/" "$corpus" "tests/fuzz/$stem" \
    >"$log" 2>&1 || status=$?
  local runs cov ft crashes
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
  crashes=$(grep -c 'Test unit written to' "$log" || true)
  rmdir --ignore-fail-on-non-empty "$regressions"
  printf '%-24s runs %10s  cov %6s  ft %6s  crashes %s%s\n' "$stem" "${runs:-?}" "${cov:-?}" \
    "${ft:-?}" "$crashes" "$( ((status == 0)) || echo "  (exit $status, see $log)")"
  return "$status"
}
export -f run_target

printf '%s\n' "${targets[@]}" |
  xargs -P "${QUILLAMO_FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'run_target "$1" "$2"' _ {} "$seconds"
