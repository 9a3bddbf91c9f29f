#!/usr/bin/env bash
# Builds everything and opens the desktop window. Without a display, starts
# the browser transport instead and prints how to open the page in Chromium.
# Extra arguments go to quillamo (e.g. --authoring).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [[ -d build/sample-packs ]]; then
  export ZEB_PACKS_DIR=$PWD/build/sample-packs
fi
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/quillamo "$@"
fi
cat <<'HELP'
No display: starting the browser transport (quillamo --serve). Open the page with
  chromium --user-data-dir="$(mktemp -d)" \
    --host-resolver-rules="MAP *.localhost 127.0.0.1:PORT" \
    --user-agent="Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/156.0 Safari/537.36" \
    http://app.localhost/
with PORT from the "listening" line below (Ctrl+C stops the host).
HELP
exec build/quillamo --serve "$@"
