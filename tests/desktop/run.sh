#!/usr/bin/env bash
# Desktop tests: the real GTK window under Xvfb.
# Assumes scripts/build.sh has run (build/quillamo); QUILLAMO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
export QUILLAMO_BUILD_DIR=${QUILLAMO_BUILD_DIR:-build}
# -noreset: after each window closes the server would reset, and a window
# opened meanwhile could not connect.
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test --test-concurrency=1 tests/desktop/smoke.test.mjs tests/desktop/lesson.test.mjs \
  tests/desktop/mode.test.mjs \
  tests/desktop/dialogs.test.mjs tests/desktop/certificate.test.mjs tests/desktop/narration.test.mjs \
  tests/desktop/story.test.mjs tests/desktop/page-messages.test.mjs
