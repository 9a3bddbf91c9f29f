#!/usr/bin/env bash
# Builds the page, the host into build/ (the release build's flags, with
# tests and test seams) and the sample packs. Each step does nothing when its
# inputs are unchanged, so a build after no change takes about a second
# (scripts/noop-build-time.sh measures it).
# Usage: scripts/build.sh [TARGET...]   (default: every target; the tools that
# pack the sample content are built in any case)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-page.sh
# Ninja reconfigures by itself when a CMake file of the tree changes; the
# initial cache is read again here when it changes.
flags=cmake/debian-flags.cmake
if [[ ! -f build/build.ninja ]] || ! cmp -s "$flags" build/debian-flags.cmake; then
  cmake -S . -B build -G Ninja -C "$flags" >/dev/null
  cp "$flags" build/debian-flags.cmake
fi
cmake --build build ${1:+--target "$@" quillamo-lesson quillamo-pack}
scripts/build-sample-packs.sh build
