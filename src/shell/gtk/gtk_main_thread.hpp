#pragma once

#include <functional>

namespace quillamo::shell::gtk {

// Queues `work` on the GLib main context without waiting; callable from any
// thread. WebKit objects are touched only inside such work.
void invoke_on_main(std::function<void()> work);

} // namespace quillamo::shell::gtk
