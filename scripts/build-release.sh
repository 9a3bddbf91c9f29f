#!/usr/bin/env bash
# The release build, as the release builder runs it from the app folder:
#   scripts/build-release.sh packaging/release.cmake
# installs what building needs (scripts/setup.sh), builds the page as
# scripts/build.sh does, the host from that initial cache into build-release,
# and the Debian package into build-release/installers. Without a content
# server (VITE_CONTENT_SERVER_BASE_URL unset when the page is built) the
# package ships the sample packs, packed by the developer tools of the main
# build (build/, only those two built if it holds nothing else yet); with one
# it ships none.
set -euo pipefail
config="$(realpath "${1:?usage: scripts/build-release.sh RELEASE_CONFIG}")"
cd "$(dirname "$0")/.."
scripts/setup.sh
packs=
if [[ -z ${VITE_CONTENT_SERVER_BASE_URL:-} ]]; then
  scripts/build.sh quillamo-lesson quillamo-pack
  packs=$PWD/build/sample-packs
else
  scripts/build-page.sh
fi
cmake -S . -B build-release -G Ninja -C "$config" -DQUILLAMO_SAMPLE_PACKS_DIR="$packs" >/dev/null
cmake --build build-release
cpack --config build-release/CPackConfig.cmake -B build-release/installers
# CPack's staging copy of the installed tree is not an installer.
rm -rf build-release/installers/_CPack_Packages
