#!/usr/bin/env bash
# Builds what the window needs (the program, the tools that pack the sample
# content, the packs) and opens the desktop window. Without a display, starts
# the browser transport instead and prints how to open the page in Chromium,
# with this run's port and token.
# Extra arguments go to quillamo (e.g. --authoring).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh quillamo
if [[ -d build/sample-packs ]]; then
  export ZEB_PACKS_DIR=$PWD/build/sample-packs
fi
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/quillamo "$@"
fi
# The host prints "listening 127.0.0.1:PORT token TOKEN", then "page URL": the
# page's URL with the token, whose first visit leaves the cookie that the page's
# later requests need. The help below fills both in.
port=
build/quillamo --serve "$@" | while IFS= read -r line; do
  printf '%s\n' "$line"
  if [[ $line =~ ^listening\ 127\.0\.0\.1:([0-9]+)\  ]]; then
    port=${BASH_REMATCH[1]}
  elif [[ $line == "page "* ]]; then
    cat <<HELP
No display: the browser transport (quillamo --serve) is running. Open the page with
  chromium --user-data-dir="\$(mktemp -d)" \\
    --host-resolver-rules="MAP *.localhost 127.0.0.1:$port" \\
    --user-agent="Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/156.0 Safari/537.36" \\
    "${line#page }"
(Ctrl+C stops the host.)
HELP
  fi
done
