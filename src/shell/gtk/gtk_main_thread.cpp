#include "shell/gtk/gtk_main_thread.hpp"

#include <glib.h>

namespace quillamo::shell::gtk {

namespace {

gboolean run_once(gpointer data)
{
    auto* work = static_cast<std::function<void()>*>(data);
    (*work)();
    return G_SOURCE_REMOVE;
}

void destroy(gpointer data)
{
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

void invoke_on_main(std::function<void()> work)
{
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_once,
                               new std::function<void()>(std::move(work)), destroy);
}

} // namespace quillamo::shell::gtk
