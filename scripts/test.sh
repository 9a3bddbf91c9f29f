#!/usr/bin/env bash
# Runs every check and test: gates, page tests, host tests, end-to-end and
# desktop tests, the release package, the sanitizer build and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

step() { printf '\n== %s\n' "$*"; }

step "page: format, types, lint, unit tests"
(
  cd web
  npx prettier --check . ../tests/e2e ../tests/desktop --log-level warn
  npx tsc --noEmit -p .
  npx eslint . --max-warnings=0
  npx vitest run
)

step "host: format"
git ls-files -co --exclude-standard -- '*.cpp' '*.hpp' | xargs -r clang-format --dry-run --Werror

step "build: page, host, sample packs"
scripts/build.sh

step "build: a build after no change"
scripts/noop-build-time.sh

step "host: unit tests"
ctest --test-dir build --output-on-failure -j"$(nproc)"

step "background: the release, fuzz and sanitizer builds and clang-tidy, while the browser tests wait on pages"
background_log=build/background-builds.log
setsid nice -n 15 bash -c 'scripts/build-release.sh packaging/release.cmake &&
  scripts/fuzz.sh --build-only && scripts/build-asan.sh && scripts/tidy.sh' >"$background_log" 2>&1 &
background=$!
trap 'kill -- "-$background" 2>/dev/null || true' EXIT

step "end to end: Chromium against quillamo --serve"
tests/e2e/run.sh

step "desktop: the real window under Xvfb"
tests/desktop/run.sh

step "background builds: finished"
if ! wait "$background"; then
  cat "$background_log"
  exit 1
fi
trap - EXIT
tail -n 3 "$background_log"

step "release: the Debian package from the real release build"
ctest --test-dir build-release --output-on-failure
packaging/check-deb.sh
lintian --fail-on error,warning build-release/installers/*.deb
xvfb-run -a node --test tests/desktop/installed.test.mjs

step "README: the two set-up commands come first"
[[ $(grep -E '^    scripts/' README.md | head -n 2 | tr -d ' ') == $'scripts/run.sh\nscripts/test.sh' ]]

step "fuzz: every reader of outside input, short fixed runs"
scripts/fuzz.sh

step "host: unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# A small quarantine, so the tests that measure peak memory see what the code holds.
ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
