#include "shell/gtk/gtk_main_thread.hpp"

#include <utility>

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

void invoke_at(int priority, std::function<void()> work)
{
    auto* queued = new std::function<void()>(std::move(work));
    // Only the loop's own thread runs work at once. Another thread never
    // runs it itself, not even while the loop is not running (before it
    // starts, or during the exit steps once it has ended), when GLib would
    // let it take the context.
    if (g_main_context_is_owner(g_main_context_default())) {
        run_once(queued);
        destroy(queued);
        return;
    }
    g_idle_add_full(priority, run_once, queued, destroy);
}

} // namespace

void invoke_on_main(std::function<void()> work)
{
    invoke_at(G_PRIORITY_DEFAULT, std::move(work));
}

void invoke_on_main_first(std::function<void()> work)
{
    invoke_at(G_PRIORITY_HIGH, std::move(work));
}

} // namespace quillamo::shell::gtk
