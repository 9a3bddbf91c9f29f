#pragma once

#include <functional>

namespace quillamo::app_main {

// SIGINT, SIGTERM and SIGHUP are blocked before any thread exists, even
// before the shared libraries' initialisers run (the web engine's starts a
// thread before main): every thread inherits the mask, so none of them ends
// the program by the default action while a release build has its version
// bumped. Child programs are started with an empty mask.

// Starts the one thread that takes the stop signals: at the first it calls
// `stop` (the shell's orderly end: leave the event loop, so the exit steps
// run). A signal sent before this call waits, blocked, and is taken then.
void on_stop_signal(std::function<void()> stop);

} // namespace quillamo::app_main
