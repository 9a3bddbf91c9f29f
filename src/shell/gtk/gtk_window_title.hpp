#pragma once

namespace quillamo::shell::gtk {

// The title of the program's window and of its own dialogs.
inline constexpr const char* window_title = "Quillamo Tiểu Học";

} // namespace quillamo::shell::gtk
