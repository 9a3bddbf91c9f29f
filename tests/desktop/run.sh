#!/usr/bin/env bash
# Desktop tests: the real GTK window under Xvfb.
# Assumes scripts/build.sh has run (build/quillamo); QUILLAMO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
export QUILLAMO_BUILD_DIR=${QUILLAMO_BUILD_DIR:-build}
export QUILLAMO_TEST_SEAMS=1
# No sound card and no session bus on test machines: OpenAL (the web view's
# sound output) gets no backend, so the player falls back without trying ALSA
# and logging each failure, and the windows share a private session bus
# instead of each failing to start one; no accessibility bridge reaches out to
# the accessibility bus, whose socket other sessions of the machine share.
export ALSOFT_DRIVERS=none ALSOFT_LOGLEVEL=0 NO_AT_BRIDGE=1
# -noreset: after each window closes the server would reset, and a window
# opened meanwhile could not connect.
dbus-run-session --dbus-daemon=tests/desktop/quiet-dbus-daemon.sh -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test --test-concurrency=1 tests/desktop/smoke.test.mjs tests/desktop/lesson.test.mjs \
  tests/desktop/mode.test.mjs tests/desktop/vietnamese-glyphs.test.mjs \
  tests/desktop/dialogs.test.mjs tests/desktop/certificate.test.mjs tests/desktop/narration.test.mjs \
  tests/desktop/story.test.mjs tests/desktop/long-entry.test.mjs tests/desktop/close-while-checking.test.mjs \
  tests/desktop/emoji.test.mjs tests/desktop/page-messages.test.mjs \
  tests/desktop/signals.test.mjs tests/desktop/storage.test.mjs tests/desktop/instance.test.mjs \
  tests/desktop/data-home-links.test.mjs \
  tests/desktop/storage-screens.test.mjs tests/desktop/storage-rounds.test.mjs \
  tests/desktop/storage-restore.test.mjs tests/desktop/storage-end-copy.test.mjs \
  tests/desktop/storage-resave.test.mjs tests/desktop/storage-repeated-damage.test.mjs \
  tests/desktop/profile-delete-stop.test.mjs tests/desktop/profile-delete-presses.test.mjs \
  tests/desktop/gesture-rest.test.mjs \
  tests/desktop/dialog-gestures.test.mjs \
  tests/desktop/storage-undo.test.mjs \
  tests/desktop/storage-kept-copy.test.mjs tests/desktop/storage-page-restore.test.mjs \
  tests/desktop/storage-refused.test.mjs tests/desktop/storage-notice.test.mjs \
  tests/desktop/storage-judged.test.mjs tests/desktop/storage-records-mended.test.mjs \
  tests/desktop/storage-copy-order.test.mjs
