#!/usr/bin/env bash
# Builds the page and the host into build/ (release build with debug info).
# Each step does nothing when its inputs are unchanged, so a build after no
# change takes about a second (tests/noop-build-time.sh measures it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-page.sh
# Ninja reconfigures by itself when a CMake file changes.
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLAMO_WERROR=ON >/dev/null
fi
cmake --build build
scripts/build-sample-packs.sh build
