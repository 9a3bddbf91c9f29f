#!/usr/bin/env bash
# Installs what building, running and testing need. Quiet when already satisfied.
set -euo pipefail
cd "$(dirname "$0")/.."

# The page's build tools need a newer Node.js than Debian 12's: say so before
# installing anything. Without any Node.js, Debian's is installed and checked below.
have_node=false
if command -v node >/dev/null 2>&1; then
  have_node=true
  scripts/check-node.sh
fi

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libssl-dev libcurl4-openssl-dev libicu-dev
  brotli libbrotli-dev libopus-dev libogg-dev libopusfile-dev libvips-dev libcpp-httplib-dev libmicrohttpd-dev
  libsqlite3-dev libsecret-1-dev gnome-keyring dbus-bin python3-botocore
  libgtk-3-dev libwebkit2gtk-4.1-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-noto-color-emoji fonts-dejavu-core
  clang-format clang-tidy-19 clang-19 libclang-rt-19-dev python3
  chromium xvfb xauth curl imagemagick xdotool openbox openssl
  opus-tools gstreamer1.0-tools gstreamer1.0-plugins-base-apps espeak-ng sox
  dpkg-dev file xdg-utils lintian librsvg2-bin ccache
)
$have_node || packages+=(nodejs npm)

# One dpkg-query for them all: one per package took seconds.
mapfile -t missing < <(
  comm -23 <(printf '%s\n' "${packages[@]}" | sort -u) \
    <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null |
      awk '$2 ~ /^.i/ { print $1 }' | sort -u)
)
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
$have_node || scripts/check-node.sh

# npm ci only when the lock file changed since the last install.
stamp=web/node_modules/.quillamo-lock-stamp
if [[ ! -f $stamp ]] || ! cmp -s web/package-lock.json "$stamp"; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$stamp"
fi
