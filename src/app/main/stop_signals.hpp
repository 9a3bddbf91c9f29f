#pragma once

#include <functional>

namespace quillamo::app_main {

// SIGINT, SIGTERM and SIGHUP are caught from before any thread exists, even
// before the shared libraries' initialisers run (the web engine's starts a
// thread before main): whichever thread a signal reaches, none of them ends
// the program by the default action while a release build has its version
// bumped. The handler only notes the signal for the thread below. The
// signals are never blocked, and exec resets a handler, so every program
// started from here (the web engine's processes included) can be ended by
// them.

// Starts the one thread that takes the stop signals: at the first it calls
// `stop` (the shell's orderly end: leave the event loop, so the exit steps
// run); later ones change nothing. A signal caught before this call waits
// and is taken then.
void on_stop_signal(std::function<void()> stop);

} // namespace quillamo::app_main
