#!/usr/bin/env bash
# Prints how long scripts/run.sh takes to open the window when nothing has
# changed: from its start to the page's mount and to its first frame drawn in
# the window (the desktop probe of a development build), each run on a fresh
# data folder. A first run builds and is not counted. Not a check.
# Usage: scripts/measure-start.sh [RUNS]   (default 3; without a display it
# starts Xvfb itself)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" "$@"
fi
runs=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No sound card or accessibility bus to reach for, as in tests/desktop/run.sh.
export ALSOFT_DRIVERS=none ALSOFT_LOGLEVEL=0 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export QUILLAMO_DESKTOP_PROBE_HOLD_MS=0
for ((run = 0; run <= runs; run++)); do
  report=$work/probe-$run.json
  start=$(date +%s%3N)
  XDG_DATA_HOME=$work/data-$run QUILLAMO_DESKTOP_PROBE=$report scripts/run.sh >"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }
  ((run > 0)) || continue
  node -e '
    const { page } = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const start = Number(process.argv[2]);
    console.log(`start after no change ${process.argv[3]}: page mounted ${page.mountedAt - start} ms, ` +
      `first frame ${page.firstFrameAt - start} ms`);' "$report" "$start" "$run"
done
