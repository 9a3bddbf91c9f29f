#!/usr/bin/env bash
# Builds the page into web/dist, unless nothing it is built from has changed
# since the last build: its sources, the build's configuration, the installed
# packages and the VITE_ variables. Prints the size report when it builds.
set -euo pipefail
cd "$(dirname "$0")/../web"
stamp=dist-info/sources.sha256
sum=$(
  {
    find src scripts release.html vite.config.ts tsconfig.json package-lock.json \
      node_modules/.package-lock.json -type f -print0 | sort -z | xargs -0 sha256sum
    env | grep '^VITE_' | sort || true
  } | sha256sum
)
if [[ -f dist/release.html && -f dist-info/modules.json && -f $stamp && $(<"$stamp") == "$sum" ]]; then
  exit 0
fi
rm -f "$stamp"
npx --no-install vite build --logLevel warn
node scripts/size-report.mjs dist | tail -n 1
printf '%s\n' "$sum" >"$stamp"
