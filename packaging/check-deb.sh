#!/usr/bin/env bash
# Checks the Debian package that scripts/build-release.sh left: the .deb named
# for the version of packaging/host-config.json, installing the program, the
# desktop entry, the icons, the documentation and, unless the page was built
# for a content server (VITE_CONTENT_SERVER_BASE_URL), the sample packs;
# declaring what it needs at run time; a program built with Debian's
# hardening (stack protector, _FORTIFY_SOURCE, relro and now, PIE).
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
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

entry_file=usr/share/applications/com.merrowlane.app.release.desktop
expected=(usr/bin/quillamo "$entry_file" usr/share/metainfo/com.merrowlane.app.release.metainfo.xml
  usr/share/man/man1/quillamo.1.gz usr/share/doc/quillamo/changelog.gz
  usr/share/doc/quillamo/copyright usr/share/icons/hicolor/scalable/apps/quillamo.svg)
for size in 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quillamo.png")
done
packs=(g1 g2 g3 g4 g5 common)
if [[ -z ${VITE_CONTENT_SERVER_BASE_URL:-} ]]; then
  for pack in "${packs[@]}"; do expected+=("usr/share/quillamo/packs/$pack.pack"); done
elif [[ -e $root/usr/share/quillamo/packs ]]; then
  fail "a package built for a content server ships sample packs"
fi
for path in "${expected[@]}"; do
  [[ -f $root/$path ]] || fail "/$path is not in the package"
done
for size in 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/quillamo.png" | grep -q "$size x $size" ||
    fail "the ${size} px icon is not ${size} x ${size}"
done
for line in "Exec=quillamo" "Icon=quillamo" "Type=Application" "StartupNotify=true"; do
  grep -qxF "$line" "$root/$entry_file" || fail "the desktop entry has no $line"
done
grep -q '^Keywords=' "$root/$entry_file" || fail "the desktop entry has no Keywords"
grep -q '<content_rating type="oars-1.1"' "$root/usr/share/metainfo/com.merrowlane.app.release.metainfo.xml" ||
  fail "the metainfo has no content rating"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libwebkit2gtk-4.1-0 libgtk-3-0 libvips42 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  fonts-noto-color-emoji xdg-utils; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Hardening, read from the program itself.
program=$root/usr/bin/quillamo
dynamic=$(readelf -d -W "$program")
symbols=$(readelf --dyn-syms -W "$program")
readelf -h "$program" | grep -q 'Type: *DYN' && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "the program is not PIE"
readelf -l -W "$program" | grep -q GNU_RELRO || fail "the program has no relro"
grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "the program is not linked with -z now"
grep -q ' __stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -qE ' __[a-z0-9_]+_chk(@|$)' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
  fail "the program has no _FORTIFY_SOURCE functions"

echo "$deb: $(stat -c %s "$deb") bytes"
echo "Depends: $depends"
echo "hardening: PIE, relro, now, stack protector, fortify"
