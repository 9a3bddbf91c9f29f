#!/usr/bin/env bash
# Fails when the program at BINARY still carries a test seam: the names of
# its variables or the __test/ endpoints of --serve. Release builds compile
# them all out.
# Usage: packaging/check-no-test-seams.sh BINARY
set -euo pipefail
binary=${1:?usage: check-no-test-seams.sh BINARY}
[[ -f $binary ]] || {
  echo "check-no-test-seams: no $binary" >&2
  exit 1
}
found=$(strings -a "$binary" | grep -oE 'QUILLAMO_(TEST_SEAMS|DESKTOP_PROBE[A-Z_]*|FAIL_STARTUP_STEP|STORAGE_FAULT|AI_BASE_URL|R2_LOOPBACK_PORT|APP_DIR)|__test/' |
  sort -u || true)
if [[ -n $found ]]; then
  echo "check-no-test-seams: $binary carries test seams:" >&2
  echo "$found" >&2
  exit 1
fi
echo "$binary: no test seams"
