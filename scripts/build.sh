#!/usr/bin/env bash
# Builds the page and the host into build/ (release build with debug info).
set -euo pipefail
cd "$(dirname "$0")/.."
(cd web && npx vite build --logLevel warn && node scripts/size-report.mjs dist | tail -n 1)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
scripts/build-sample-packs.sh build
