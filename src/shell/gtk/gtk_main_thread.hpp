#pragma once

#include <functional>

namespace quillamo::shell::gtk {

// Runs `work` on the thread of the GLib main loop without waiting: at once
// when called from inside the loop, else queued for it; callable from any
// thread. WebKit objects are touched only inside such work.
void invoke_on_main(std::function<void()> work);
// As invoke_on_main, but queued ahead of everything else that waits in the
// loop, the display's events included: for a stop, which must not wait
// behind a flood of answers.
void invoke_on_main_first(std::function<void()> work);

} // namespace quillamo::shell::gtk
