#!/usr/bin/env bash
# Checks the Debian package that scripts/build-release.sh left: the .deb named
# for the version of packaging/host-config.json, installing the program, the
# desktop entry and the icon, and declaring what it needs at run time.
# Usage: packaging/check-deb.sh [INSTALLER_FOLDER]   (default build-release/installers)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-release/installers}
version=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' \
  packaging/host-config.json)
arch=$(dpkg --print-architecture)
deb=$folder/quillamo_${version}_${arch}.deb
fail() {
  echo "check-deb: $*" >&2
  exit 1
}

[[ -f $deb ]] || fail "no $deb"
[[ $(dpkg-deb -f "$deb" Package) == quillamo ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version is not $version"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/quillamo ./usr/share/applications/quillamo.desktop \
  ./usr/share/icons/hicolor/32x32/apps/quillamo.png; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/quillamo.desktop)
for line in "Exec=quillamo" "Icon=quillamo" "Type=Application"; do
  grep -qxF "$line" <<<"$entry" || fail "the desktop entry has no $line"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libwebkit2gtk-4.1-0 libgtk-3-0 libvips42 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  fonts-noto-color-emoji xdg-utils; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "$deb: $(stat -c %s "$deb") bytes"
echo "Depends: $depends"
