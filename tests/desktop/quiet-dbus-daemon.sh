#!/usr/bin/env bash
# The session bus of the desktop tests (dbus-run-session --dbus-daemon=THIS):
# the daemon, and the services it starts (the accessibility bus, the
# keyring), report what the tests do not check (fd limits, activations,
# their addresses); it goes nowhere. The bus address goes out on its own
# descriptor.
exec dbus-daemon "$@" >/dev/null 2>&1
