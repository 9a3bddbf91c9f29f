#!/usr/bin/env bash
# Builds everything and shows how to use the headless runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
echo "Built. Try: build/quillamo-invoke cached_packs_status"
