/*
 * Puts a message and a single button into a window, and keeps them there until a repeated check
 * comes back without a text. show_storage_fault builds the widgets and one fault_screen record,
 * which the box owns and the click handler receives as its data. Each click runs `retry`: a
 * returned text replaces the one in the label, while an empty answer removes the box and then
 * calls `open`.
 */
#include "shell/gtk/gtk_storage_fault.hpp"

#include <cstdlib>

#include "shell/gtk/gtk_probe.hpp"

namespace quillamo::shell::gtk {

namespace {

constexpr const char* retry_label = "Thử lại";
constexpr const char* message_style = "label { font-size: 20pt; }";
constexpr const char* button_style = "button { font-size: 24pt; padding: 16px 56px; }";
constexpr int message_width_chars = 48;
constexpr int spacing = 40;

// Lives as long as `box`; the widget pointers hold no references of their own.
struct fault_screen {
    GtkWidget* box;
    GtkLabel* message;
    GtkWidget* button;
    storage_retry retry;
    std::function<void()> open;
};

// The provider joins this widget's own style context, so other labels and buttons keep their look.
void style(GtkWidget* widget, const char* css)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// Called for the first text and again after each retry that returns one.
void shown(const fault_screen& screen)
{
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* probe = std::getenv("QUILLAMO_DESKTOP_PROBE"); probe != nullptr) {
        report_storage_fault(screen.message, screen.button, probe);
    }
#else
    (void)screen;
#endif
}

void on_retry(GtkButton*, gpointer data)
{
    auto* screen = static_cast<fault_screen*>(data);
    // Runs inside the click handler, so the window does not repaint until `retry` returns.
    if (const auto text = screen->retry()) {
        gtk_label_set_text(screen->message, text->c_str());
        shown(*screen);
        return;
    }
    // Moved out first, since destroying the box deletes the record that holds it.
    auto open = std::move(screen->open);
    gtk_widget_destroy(screen->box); // frees the screen
    open();
}

} // namespace

void show_storage_fault(GtkWindow* window, const std::string& text, storage_retry retry,
                        std::function<void()> open)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, spacing);
    gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
    GtkWidget* message = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(message), message_width_chars);
    gtk_label_set_justify(GTK_LABEL(message), GTK_JUSTIFY_CENTER);
    style(message, message_style);
    GtkWidget* button = gtk_button_new_with_label(retry_label);
    gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
    gtk_style_context_add_class(gtk_widget_get_style_context(button), "suggested-action");
    style(button, button_style);
    gtk_box_pack_start(GTK_BOX(box), message, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);

    auto* screen =
        new fault_screen{box, GTK_LABEL(message), button, std::move(retry), std::move(open)};
    // Tying the record to the box also frees it when the window is destroyed with the fault still
    // showing.
    g_object_set_data_full(G_OBJECT(box), "quillamo-storage-fault", screen,
                           [](gpointer data) { delete static_cast<fault_screen*>(data); });
    g_signal_connect(button, "clicked", G_CALLBACK(on_retry), screen);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_widget_grab_focus(button);
    shown(*screen);
}

} // namespace quillamo::shell::gtk
