#pragma once

#include <memory>

#include <gio/gio.h>

#include "content/response.hpp"

namespace quillamo::shell::gtk {

// A GInputStream over `body` (a new reference). It has no asynchronous read
// of its own, so GIO runs each blocking read on a worker thread, never on the
// main loop. A read that fails is an error of the stream: the load fails
// instead of ending as if complete.
GInputStream* body_input_stream(std::shared_ptr<content::body_stream> body);

} // namespace quillamo::shell::gtk
