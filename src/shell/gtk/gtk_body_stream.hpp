#pragma once

#include <memory>

#include <gio/gio.h>

#include "content/response.hpp"
#include "shell/body_pacer.hpp"

namespace quillamo::shell::gtk {

// A GInputStream over `body` (a new reference). Each read runs on a GIO
// worker thread, never on the main loop, once `pacer` lets it: reads of a
// long body may wait there, reads of a short one never do. Asynchronous
// reads are taken on the main loop only (as WebKit does). A read that fails
// is an error of the stream: the load fails instead of ending as if
// complete.
GInputStream* body_input_stream(std::shared_ptr<content::body_stream> body,
                                std::shared_ptr<body_pacer> pacer);

} // namespace quillamo::shell::gtk
