#!/usr/bin/env bash
# The session bus of the desktop tests (dbus-run-session --dbus-daemon=THIS):
# the daemon, and the services it starts, report on standard error what the
# tests do not check (fd limits, service activations); it goes nowhere.
exec dbus-daemon "$@" 2>/dev/null
