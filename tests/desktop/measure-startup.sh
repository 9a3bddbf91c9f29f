#!/usr/bin/env bash
# Prints start-up figures (not a pass/fail check):
#  - desktop: process start to the page's first render (#root mounted), host
#    resident memory at idle, and the web view processes' memory apart;
#  - browser transport: process start to "listening", navigation to first
#    contentful paint in Chromium, host resident memory at idle.
# Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${QUILLAMO_BUILD_DIR:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

if [[ -z ${QUILLAMO_MEASURE_UNDER_XVFB:-} ]]; then
  QUILLAMO_MEASURE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" "$@"
  QUILLAMO_BUILD_DIR=$build node tests/desktop/measure-serve.mjs
  exit 0
fi

report=$work/probe.json
start_ms=$(date +%s%3N)
XDG_DATA_HOME=$work/data QUILLAMO_DESKTOP_PROBE=$report QUILLAMO_DESKTOP_PROBE_HOLD_MS=3000 \
  "$build/quillamo" &
pid=$!
while [[ ! -f $report ]] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
sleep 2 # idle
host=$(rss_kb "$pid")
web=0
for child in $(pgrep -P "$pid" || true); do web=$((web + $(rss_kb "$child"))); done
wait "$pid"
mounted=$(node -e "console.log(JSON.parse(require('fs').readFileSync('$report','utf8')).page.mountedAt)")
echo "desktop: start to first render $((mounted - start_ms)) ms; host RSS at idle $((host / 1024)) MiB; web view processes $((web / 1024)) MiB"
