#!/usr/bin/env bash
# End-to-end tests: Chromium (Playwright) against `quillamo --serve`.
# Assumes scripts/build.sh has run (build/quillamo); QUILLAMO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
export QUILLAMO_BUILD_DIR=${QUILLAMO_BUILD_DIR:-build}
export QUILLAMO_TEST_SEAMS=1
# Spec files run side by side, each with its own hosts, data homes and
# browsers: up to three (the long lesson walks then overlap), one for every two
# cores so a small machine is not oversubscribed.
jobs=$(( $(nproc) / 2 ))
jobs=$(( jobs < 1 ? 1 : jobs > 3 ? 3 : jobs ))
node --test --test-concurrency="$jobs" tests/e2e/specs/
