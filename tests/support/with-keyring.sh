#!/usr/bin/env bash
# with-keyring.sh CMD [ARG...]: runs CMD in a private D-Bus session with a
# gnome-keyring Secret Service of its own (temporary data folder, login
# keyring unlocked with a throwaway password), so tests never touch the
# user's keyring. Exports QUILLAMO_TEST_KEYRING=1 to CMD. Exits with CMD's
# code; the daemon and its folder go with it.
set -euo pipefail
(($#)) || {
  echo "usage: with-keyring.sh CMD [ARG...]" >&2
  exit 2
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/run" "$scratch/home"
chmod 700 "$scratch/run"

session() {
  # The daemon keeps its keyrings under these; CMD keeps the caller's own.
  XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" HOME="$scratch/home" \
    gnome-keyring-daemon --foreground --unlock --components=secrets <<<"throwaway" >/dev/null &
  local daemon=$!
  trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null' EXIT
  local _
  for _ in $(seq 400); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q "boolean true" && break
    sleep 0.05
  done
  QUILLAMO_TEST_KEYRING=1 "$@"
}
export -f session
export scratch

# dbus-daemon complains on stderr when it may not raise its file limit.
dbus-run-session -- bash -c 'session "$@"' bash "$@" 2> >(grep -v "Failed to set fd limit" >&2)
