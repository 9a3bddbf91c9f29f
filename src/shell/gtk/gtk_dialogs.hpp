#pragma once

#include <gtk/gtk.h>

#include "shell/shell.hpp"

namespace quillamo::shell::gtk {

// A native open or save dialog for the page's options {title, defaultPath,
// multiple, directory, filters: [{name, extensions}]}.
void run_file_dialog(GtkWindow* parent, dialog_kind kind, const nlohmann::json& options,
                     dialog_done done);

} // namespace quillamo::shell::gtk
