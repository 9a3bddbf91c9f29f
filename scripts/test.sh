#!/usr/bin/env bash
# Runs every check and test: gates, page tests, host tests, end-to-end and
# desktop tests, the release package, the unit tests under the sanitizers, a
# short fuzz run and clang-tidy. Independent steps run side by side in lanes,
# each sized by the cores there are; a failing step fails the run at the end,
# after the steps that do not need it have run and reported. Ends with a
# table of every step's wall time (records and lane logs in build/test-run/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
cores=$(nproc)
# Colour codes would litter a log that is not a terminal.
[[ -t 1 ]] || export NO_COLOR=1

steps_begin build/test-run
trap steps_stop_lanes EXIT

# Gates and unit tests of the page, and the host's format: they need no build.
checks() {
  step "page: format" env -C web npx --no-install prettier --check . ../tests/e2e ../tests/desktop \
    --log-level warn || true
  step "page: types" env -C web npx --no-install tsc --noEmit -p . || true
  step "page: lint" env -C web npx --no-install eslint . --max-warnings=0 || true
  step "page: unit tests" env -C web npx --no-install vitest run || true
  step "host: format" bash -c "git ls-files -co --exclude-standard -- '*.cpp' '*.hpp' |
    xargs -r clang-format --dry-run --Werror" || true
}

# The other builds and what runs on them, beside the browser and desktop
# tests, which wait on what the page shows and so only slow down: the release
# package (its sample packs come from the main build's tools), the sanitizer
# build with its fuzz run and unit tests, then clang-tidy, which reads most
# files through that build's precompiled headers. Not niced: beside other busy
# processes a niced build would barely move.
builds() {
  export CMAKE_BUILD_PARALLEL_LEVEL=$cores
  step "release: build, Debian package" scripts/build-release.sh packaging/release.cmake || true
  if step "sanitizers: build (clang, ASan + UBSan, libFuzzer)" scripts/build-sanitize.sh; then
    step "fuzz: every reader of outside input, short fixed runs" env QUILLAMO_FUZZ_JOBS="$cores" \
      scripts/fuzz.sh || true
    # A small quarantine, so the tests that measure peak memory see what the code holds.
    step "host: unit tests under ASan + UBSan" env ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 \
      UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure \
      -j"$cores" || true
    step "host: clang-tidy" env TIDY_JOBS="$cores" scripts/tidy.sh || true
  else
    skip "fuzz, unit tests under ASan + UBSan, clang-tidy" "the sanitizer build failed"
  fi
}

if ! step "set-up: packages, node_modules" scripts/setup.sh; then
  steps_end
  exit 1
fi
lane checks checks
if step "build: page, host, sample packs" scripts/build.sh; then
  lane builds builds
  step "build: a start after no change" scripts/noop-build-time.sh || true
  step "host: unit tests" ctest --test-dir build --output-on-failure -j"$cores" || true
  step "end to end: Chromium against quillamo --serve" tests/e2e/run.sh || true
  step "desktop: the real window under Xvfb" tests/desktop/run.sh || true
else
  skip "host: unit tests, end to end, desktop, release, sanitizers, clang-tidy" "the build failed"
fi
step "README: the two set-up commands come first" bash -c \
  "[[ \$(grep -E '^    scripts/' README.md | head -n 2 | tr -d ' ') == \$'scripts/run.sh\nscripts/test.sh' ]]" ||
  true

await checks
if [[ -v steps_lanes[builds] ]]; then
  await builds
  if passed "release: build, Debian package"; then
    step "release: tests of the release build" ctest --test-dir build-release --output-on-failure || true
    step "release: the package's contents" packaging/check-deb.sh || true
    step "release: lintian" bash -c 'lintian --fail-on error,warning build-release/installers/*.deb' ||
      true
    step "release: the installed program's window" xvfb-run -a node --test \
      tests/desktop/installed.test.mjs || true
  fi
fi
trap - EXIT
steps_end
