#!/usr/bin/env bash
# End-to-end tests: Chromium (Playwright) against `quillamo --serve`.
# Assumes scripts/build.sh has run (build/quillamo); QUILLAMO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
export QUILLAMO_BUILD_DIR=${QUILLAMO_BUILD_DIR:-build}
export QUILLAMO_TEST_SEAMS=1
node --test --test-concurrency=1 tests/e2e/specs/
