#!/usr/bin/env bash
# Builds the page, the host into build/ (release build with debug info) and
# the sample packs. Each step does nothing when its inputs are unchanged, so a
# build after no change takes about a second (scripts/noop-build-time.sh
# measures it).
# Usage: scripts/build.sh [TARGET...]   (default: every target; the tools that
# pack the sample content are built in any case)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-page.sh
# Ninja reconfigures by itself when a CMake file changes.
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLAMO_WERROR=ON >/dev/null
fi
cmake --build build ${1:+--target "$@" quillamo-lesson quillamo-pack}
scripts/build-sample-packs.sh build
