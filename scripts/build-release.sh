#!/usr/bin/env bash
# The release build, as the release builder runs it from the app folder:
#   scripts/build-release.sh packaging/release.cmake
# builds the page as scripts/build.sh does, the host from that initial cache
# into build-release, and the Debian package into build-release/installers.
set -euo pipefail
config="$(realpath "${1:?usage: scripts/build-release.sh RELEASE_CONFIG}")"
cd "$(dirname "$0")/.."
(cd web && npx vite build --logLevel warn)
cmake -S . -B build-release -G Ninja -C "$config" >/dev/null
cmake --build build-release
cpack --config build-release/CPackConfig.cmake -B build-release/installers
# CPack's staging copy of the installed tree is not an installer.
rm -rf build-release/installers/_CPack_Packages
