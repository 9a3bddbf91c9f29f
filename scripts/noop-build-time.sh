#!/usr/bin/env bash
# Measures a start after no change: scripts/setup.sh and scripts/build.sh run
# once, then again timed, as scripts/run.sh runs them before it opens the
# window (it builds fewer targets). Prints the wall and processor time of
# each; fails when their processor time passes a bound that leaves room for a
# busy machine yet catches a step that redoes its work (default 5 s; such
# regressions once took 14 to 15 s of building, and 3 to 7 s of set-up).
# Processor time, not wall time: other work on the machine does not fail it.
# Usage: scripts/noop-build-time.sh [BOUND_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bound=${1:-5}
scripts/setup.sh
scripts/build.sh >/dev/null
TIMEFORMAT="%R %U %S"
exec 3>&2
setup=$({ time scripts/setup.sh >/dev/null 2>&3; } 2>&1)
build=$({ time scripts/build.sh >/dev/null 2>&3; } 2>&1)
awk -v setup="$setup" -v build="$build" -v bound="$bound" 'BEGIN {
  split(setup, s, " "); split(build, b, " ")
  cpu = s[2] + s[3] + b[2] + b[3]
  printf "start after no change: set-up %.2f s (processor %.2f s), build %.2f s (processor %.2f s)\n",
    s[1], s[2] + s[3], b[1], b[2] + b[3]
  if (cpu >= bound) {
    printf "start after no change: %.2f s of processor time, above %s s\n", cpu, bound > "/dev/stderr"
    exit 1
  }
}'
