#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

namespace quillamo::shell::gtk {

// Asks again whether the learner's storage can be opened: nothing when it
// can, else the text to show.
using storage_retry = std::function<std::optional<std::string>()>;

// The screen the window shows instead of the learner page while the
// learner's storage cannot be opened: `text` and a large, focused "Thử lại"
// button. Pressing it runs `retry`; a text replaces the one shown, nothing
// takes the screen away and runs `open`, which fills the window.
// Test seam: with QUILLAMO_DESKTOP_PROBE set, each text shown is reported there.
void show_storage_fault(GtkWindow* window, const std::string& text, storage_retry retry,
                        std::function<void()> open);

} // namespace quillamo::shell::gtk
