#include "shell/gtk/gtk_single_instance.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "shell/gtk/gtk_probe.hpp"
#include "shell/gtk/gtk_window_title.hpp"

namespace quillamo::shell::gtk {

namespace {

// Raises and focuses a window of this program. On X11 the request carries
// the server's time: a present stamped with the last input this program saw
// would be refused once the person has used another window since.
void present(GtkWindow* window)
{
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    const guint32 time = native != nullptr && GDK_IS_X11_WINDOW(native)
                             ? gdk_x11_get_server_time(native)
                             : GDK_CURRENT_TIME;
    gtk_window_present_with_time(window, time);
}

// A later start asked for the window: every shown window of this program
// comes to the front, a dialog after the window it belongs to.
void on_activate(GApplication* /*application*/, gpointer /*data*/)
{
    GList* windows = gtk_window_list_toplevels();
    for (const bool dialogs : {false, true}) {
        for (GList* item = windows; item != nullptr; item = item->next) {
            auto* window = GTK_WINDOW(item->data);
            if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
                (gtk_window_get_transient_for(window) != nullptr) == dialogs) {
                present(window);
            }
        }
    }
    g_list_free(windows);
}

constexpr const char* close_label = "Đóng";
constexpr guint refusal_close_ms = 30000;

// How long the refusal waits for its button before it closes by itself.
guint refusal_close_after_ms()
{
#ifdef QUILLAMO_TEST_SEAMS
    // Test seam: QUILLAMO_DESKTOP_PROBE_REFUSAL_MS, a shorter wait, so that a
    // test need not sit through the whole of it.
    if (const char* seam = std::getenv("QUILLAMO_DESKTOP_PROBE_REFUSAL_MS"); seam != nullptr) {
        const std::string_view digits(seam);
        guint ms = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
        if (error == std::errc{} && end == digits.data() + digits.size() && ms > 0) {
            return ms;
        }
    }
#endif
    return refusal_close_ms;
}

struct auto_close {
    GtkDialog* dialog;
    guint timer;
};

gboolean close_by_itself(gpointer data)
{
    auto* closing = static_cast<auto_close*>(data);
    closing->timer = 0;
    gtk_dialog_response(closing->dialog, GTK_RESPONSE_CLOSE);
    return G_SOURCE_REMOVE;
}

} // namespace

gtk_single_instance::gtk_single_instance(const std::string& application_id)
{
    if (!g_application_id_is_valid(application_id.c_str())) {
        return;
    }
    m_application = g_application_new(application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    if (!g_application_register(m_application, nullptr, nullptr)) {
        return;
    }
    GDBusConnection* bus = g_application_get_dbus_connection(m_application);
    if (bus == nullptr) {
        return;
    }
    if (g_application_get_is_remote(m_application)) {
        g_application_activate(m_application);
        // The activation goes out before this program ends.
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        m_role = role::forwarded;
        return;
    }
    g_signal_connect(m_application, "activate", G_CALLBACK(on_activate), nullptr);
    m_role = role::primary;
}

gtk_single_instance::~gtk_single_instance()
{
    if (m_application != nullptr) {
        g_object_unref(m_application);
    }
}

void show_start_refused(std::string_view message)
{
    if (!gtk_init_check(nullptr, nullptr)) {
        return;
    }
    const std::string text(message);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), window_title);
    gtk_dialog_add_button(GTK_DIALOG(dialog), close_label, GTK_RESPONSE_CLOSE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
    // Nobody may be there to press the button (a start from a script, or
    // while the family is away): the program must not wait for ever.
    auto_close closing{GTK_DIALOG(dialog), 0};
    closing.timer = g_timeout_add(refusal_close_after_ms(), close_by_itself, &closing);
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* probe = std::getenv("QUILLAMO_DESKTOP_PROBE"); probe != nullptr) {
        report_start_refused(GTK_DIALOG(dialog), probe);
    }
#endif
    gtk_dialog_run(GTK_DIALOG(dialog));
    if (closing.timer != 0) {
        g_source_remove(closing.timer);
    }
    gtk_widget_destroy(dialog);
}

} // namespace quillamo::shell::gtk
