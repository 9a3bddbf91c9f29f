#!/usr/bin/env bash
# scripts/check-node.sh against the versions around web/package.json's
# "engines", through a stand-in `node` that reports a chosen version; and
# scripts/setup.sh, which stops on a Node.js 18 before it installs anything.
set -uo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
real_node=$(command -v node)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$scripts/../tests/support/cli_expect.sh" # check, finish

# A `node` that reports $FAKE_NODE_VERSION and otherwise is the real one;
# apt-get, dpkg-query, sudo and npm only note that they ran.
mkdir -p "$work/bin" "$work/bare"
printf '#!/bin/sh\n[ "$1" = --version ] && { echo "$FAKE_NODE_VERSION"; exit 0; }\nexec %s "$@"\n' \
  "$real_node" >"$work/bin/node"
for tool in apt-get dpkg-query sudo npm; do
  printf '#!/bin/sh\necho %s >> "%s/ran"\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work/bin/"*
for tool in bash dirname cat; do ln -s "$(command -v "$tool")" "$work/bare/$tool"; done

for case in v18.20.4:1 v20.18.3:1 v20.19.0:0 v21.7.3:1 v22.12.0:1 v22.13.0:0 v23.11.0:1 v24.0.0:0 v26.1.0:0; do
  version=${case%:*}
  FAKE_NODE_VERSION=$version PATH="$work/bin:$PATH" "$scripts/check-node.sh" 2>"$work/err"
  check "$version: exit code" test $? == "${case#*:}"
  if [[ ${case#*:} == 1 ]]; then
    check "$version: message" test "$(head -n 3 "$work/err")" == "setup: Node.js $version cannot build the page: its build tools
need Node.js 20.19 or a later 20.x, 22.13 or a later 22.x, or 24 or newer
(web/package.json \"engines\": \"^20.19.0 || ^22.13.0 || >=24.0.0\")."
    check "$version: how to get one" grep -qF 'NodeSource' "$work/err"
  fi
done

PATH="$work/bare" "$scripts/check-node.sh" 2>"$work/err"
check "no node: exit code" test $? == 1
check "no node: message" grep -qF 'setup: Node.js (not installed) cannot build the page' "$work/err"

FAKE_NODE_VERSION=v18.20.4 PATH="$work/bin:$PATH" "$scripts/setup.sh" >/dev/null 2>"$work/err"
check "setup on Node.js 18: stops" test $? == 1
check "setup on Node.js 18: says why" grep -qF 'setup: Node.js v18.20.4 cannot build the page' "$work/err"
check "setup on Node.js 18: before installing anything" test ! -e "$work/ran"

finish
