#!/usr/bin/env bash
# Stops with a message unless the Node.js on PATH is one the page's build
# tools accept: the range of "engines" in web/package.json (vite needs 20.19
# or newer; with Debian 12's own Node.js 18, `npm ci` succeeds and
# `vite build` then fails).
# Usage: scripts/check-node.sh
set -uo pipefail
cd "$(dirname "$0")/.."
have=$(node --version 2>/dev/null) || have=
range=
if [[ -n $have ]]; then
  # Prints the range; exits 0 when the version fits it, 1 when not. Each
  # "||" part of the range is "^X.Y.Z" (same major) or ">=X.Y.Z".
  range=$(node -e '
    const range = require("./web/package.json").engines.node;
    const have = process.argv[1].replace(/^v/, "").split(".").map(Number);
    const atLeast = (low) => {
      for (let i = 0; i < 3; i++) if (have[i] !== low[i]) return have[i] > low[i];
      return true;
    };
    const fits = range.split("||").some((part) => {
      const m = /^\s*(\^|>=)(\d+)\.(\d+)\.(\d+)\s*$/.exec(part);
      if (!m) throw new Error("web/package.json engines.node: cannot read " + part);
      const low = [Number(m[2]), Number(m[3]), Number(m[4])];
      return atLeast(low) && (m[1] === ">=" || have[0] === low[0]);
    });
    console.log(range);
    process.exit(fits ? 0 : 1);' "$have")
  case $? in
    0) exit 0 ;;
    1) ;;
    *) exit 1 ;; # the check itself failed, and said why
  esac
fi
cat >&2 <<MESSAGE
setup: Node.js ${have:-(not installed)} cannot build the page: its build tools
need Node.js 20.19 or a later 20.x, 22.13 or a later 22.x, or 24 or newer
(web/package.json "engines"${range:+: \"$range\"}).
Debian 12's own nodejs is 18.20. Install Node.js 22 from NodeSource
(https://github.com/nodesource/distributions, the node_22.x repository) or
use a newer Debian release, then run scripts/setup.sh again.
MESSAGE
exit 1
