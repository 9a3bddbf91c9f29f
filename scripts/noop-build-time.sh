#!/usr/bin/env bash
# Measures a build after no change (scripts/build.sh twice, the second timed)
# and prints it; fails above a bound that leaves room for a busy machine yet
# catches a step that redoes its work (default 5 s; the goal on an idle
# machine is under 2 s, and such a regression once took 14 to 15 s).
# Usage: scripts/noop-build-time.sh [BOUND_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bound=${1:-5}
scripts/build.sh >/dev/null
start=$(date +%s.%N)
scripts/build.sh >/dev/null
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
echo "no-op build: $seconds s (bound $bound s)"
awk -v s="$seconds" -v b="$bound" 'BEGIN { exit !(s < b) }' || {
  echo "no-op build: slower than $bound s" >&2
  exit 1
}
