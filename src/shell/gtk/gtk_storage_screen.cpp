/*
 * Puts a card into the given window and moves it between three states: hidden, a checking line
 * without the button, and a fault text with the button. wait() starts a one-shot timer;
 * show_fault() cancels it if the check answers first, otherwise on_checking_due() brings up the
 * checking line. Both texts pass through set_message(), which rebuilds the labels from the runs
 * that parts_of() cuts. The state they share is the pending timer's id and m_destroyed: once the
 * root widget is destroyed, wait() and show_fault() return at once and the destructor leaves the
 * widget tree alone.
 */
#include "shell/gtk/gtk_storage_screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/gtk/gtk_probe.hpp"
#include "shell/gtk/gtk_window_title.hpp"

namespace quillamo::shell::gtk {

namespace {

constexpr const char* checking_text = "Đang kiểm tra dữ liệu học tập…";
constexpr const char* retry_label = "Thử lại";
// A check that answers within this time shows no checking line.
constexpr guint checking_delay_ms = 1000;
constexpr int text_width_chars = 60;
constexpr int folder_width_chars = 66;

// The page's theme (web/src/styles/theme.css): paper, ink, violet and coral,
// Baloo 2 for headings and Be Vietnam Pro for text where they are installed.
// Every rule is kept below the screen's own name: the provider is the
// display's, and the file dialogs must keep their own look.
constexpr const char* screen_css = R"css(
scrolledwindow#quillamo-storage, #quillamo-storage viewport {
  background-color: #f4f1e9;
}
#quillamo-storage .card {
  background-color: #fffdf8;
  border-radius: 28px;
  padding: 24px 40px 28px;
  box-shadow: 0 6px 24px rgba(43, 39, 64, 0.12);
}
#quillamo-storage label {
  color: #2b2740;
  font-family: "Be Vietnam Pro", "DejaVu Sans", sans-serif;
  font-size: 14pt;
}
#quillamo-storage label.name {
  color: #7f77dd;
  font-family: "Baloo 2", "Be Vietnam Pro", "DejaVu Sans", sans-serif;
  font-weight: 800;
  font-size: 22pt;
}
#quillamo-storage label.folder {
  font-family: "DejaVu Sans Mono", monospace;
  font-size: 12pt;
  background-color: #f4f1e9;
  border-radius: 10px;
  padding: 8px 16px;
}
#quillamo-storage label.still {
  color: #8a3415;
  background-color: #fbe3d9;
  border-radius: 10px;
  padding: 8px 16px;
  font-weight: 700;
}
#quillamo-storage label.folder selection {
  background-color: #7f77dd;
  color: #ffffff;
}
#quillamo-storage button {
  background-image: none;
  background-color: #d85a30;
  border: none;
  border-radius: 20px;
  box-shadow: 0 4px 0 #a9401d;
  padding: 8px 64px;
  margin-top: 4px;
  outline-style: none;
}
#quillamo-storage button:hover {
  background-color: #e2683e;
}
#quillamo-storage button:focus {
  box-shadow: 0 4px 0 #a9401d, 0 0 0 5px rgba(127, 119, 221, 0.6);
}
#quillamo-storage button:active {
  box-shadow: none;
  margin-top: 8px;
  margin-bottom: -4px;
}
#quillamo-storage button:disabled {
  background-color: #e9b5a0;
  box-shadow: 0 4px 0 #d49a83;
}
#quillamo-storage button label {
  color: #ffffff;
  text-shadow: none;
  font-family: "Baloo 2", "Be Vietnam Pro", "DejaVu Sans", sans-serif;
  font-weight: 700;
  font-size: 20pt;
}
)css";

// Hands the widget back so that a call can be nested inside the packing call.
GtkWidget* styled(GtkWidget* widget, const char* style_class)
{
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), style_class);
    return widget;
}

GtkWidget* wrapped_label(const std::string& text, int width_chars)
{
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    // Long paths break between words where they can, anywhere else where
    // they must, and never gain a hyphen that is not in them.
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    // The list takes over the attribute and the label takes its own reference to the list, so only
    // the local reference is released here. The attribute has no range set and so covers the whole
    // text.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    gtk_label_set_max_width_chars(GTK_LABEL(label), width_chars);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    // Centred rather than filling the box, so that the background of a folder or still line ends
    // with its text.
    gtk_widget_set_halign(label, GTK_ALIGN_CENTER);
    return label;
}

// A line that is a folder's path, as the texts name the data folder.
bool is_folder_line(std::string_view line)
{
    const auto start = line.find_first_not_of(' ');
    return start != std::string_view::npos && line[start] == '/';
}

struct text_part {
    std::string text;
    bool folder;
};

// The text cut into runs of lines, each folder line a run of its own.
std::vector<text_part> parts_of(std::string_view text)
{
    std::vector<text_part> parts;
    // Runs while start is at most the size, so an empty text still gives one empty part and a
    // final newline gives an empty last line. "A\nB\n/home/x\nC" becomes "A\nB", the folder
    // "/home/x" and "C".
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        const bool folder = is_folder_line(line);
        // Joined only when neither this line nor the run before it is a folder; two folder lines
        // in a row stay two parts.
        if (!folder && !parts.empty() && !parts.back().folder) {
            parts.back().text += '\n' + line;
        } else {
            parts.push_back({line, folder});
        }
        start = end + 1;
    }
    return parts;
}

#ifdef QUILLAMO_TEST_SEAMS
// Test seam: the desktop probe's file, where the screens shown are noted.
const char* probe_file()
{
    return std::getenv("QUILLAMO_DESKTOP_PROBE");
}
#endif

} // namespace

// `retry` must hold a callable, since a press calls it unchecked. `owl` stays the caller's: the
// image takes its own reference. The signals and the timer carry `this`, so the object must keep
// its address.
storage_screen::storage_screen(GtkWindow* window, GdkPixbuf* owl, std::function<void()> retry)
    : m_window(window), m_display(gtk_widget_get_screen(GTK_WIDGET(window))),
      m_style(gtk_css_provider_new()), m_root(gtk_scrolled_window_new(nullptr, nullptr)),
      m_retry(std::move(retry))
{
    gtk_css_provider_load_from_data(m_style, screen_css, -1, nullptr);
    // Added for the whole display, not for this window, so the destructor has to take it away
    // again.
    gtk_style_context_add_provider_for_screen(m_display, GTK_STYLE_PROVIDER(m_style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Scrolled only where the window is too small for a long text; the
    // window's own limits never grow with the text.
    gtk_widget_set_name(m_root, "quillamo-storage");
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_root), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    // Turns the floating reference into one this object owns. The pointer then stays valid after a
    // closing window has destroyed the widget, until the destructor gives the reference back.
    g_object_ref_sink(m_root);

    m_card = styled(gtk_box_new(GTK_ORIENTATION_VERTICAL, 12), "card");
    gtk_widget_set_halign(m_card, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(m_card, GTK_ALIGN_CENTER);
    g_object_set(m_card, "margin", 16, nullptr);
    if (owl != nullptr) {
        gtk_box_pack_start(GTK_BOX(m_card), gtk_image_new_from_pixbuf(owl), FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(m_card), styled(gtk_label_new(window_title), "name"), FALSE, FALSE,
                       0);
    m_message = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
    gtk_box_pack_start(GTK_BOX(m_card), m_message, FALSE, FALSE, 0);
    m_button = gtk_button_new_with_label(retry_label);
    gtk_widget_set_halign(m_button, GTK_ALIGN_CENTER);
    // Needed before show_fault() can make the button the window's default.
    gtk_widget_set_can_default(m_button, TRUE);
    gtk_box_pack_start(GTK_BOX(m_card), m_button, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(m_root), m_card);

    g_signal_connect(m_button, "clicked", G_CALLBACK(on_retry), this);
    g_signal_connect(m_root, "destroy", G_CALLBACK(on_destroyed), this);
    // A GTK window holds a single child, so it must be empty by now.
    gtk_container_add(GTK_CONTAINER(window), m_root);
    // Marks the whole tree visible, so that showing the card alone is enough later. The card is
    // hidden after this call, which would otherwise bring it back.
    gtk_widget_show_all(m_root);
    // Nothing but the paper until there is something to say.
    gtk_widget_hide(m_card);
}

storage_screen::~storage_screen()
{
    // A timer left running would call back into a deleted object.
    stop_waiting();
    if (!m_destroyed) {
        // Disconnected before the widget is destroyed, so that on_destroyed() does not run from
        // within the destructor.
        g_signal_handlers_disconnect_by_data(m_root, this);
        gtk_widget_destroy(m_root);
    }
    g_object_unref(m_root);
    gtk_style_context_remove_provider_for_screen(m_display, GTK_STYLE_PROVIDER(m_style));
    g_object_unref(m_style);
}

void storage_screen::wait()
{
    if (m_destroyed) {
        return;
    }
    gtk_widget_set_sensitive(m_button, FALSE);
    // A second call while the timer is pending keeps the first deadline. After a press on the
    // button, a check that answers at 400 ms replaces the old fault directly; one that takes 1500
    // ms shows the checking line from about 1000 ms on.
    if (m_checking_due == 0) {
        m_checking_due = g_timeout_add(checking_delay_ms, on_checking_due, this);
    }
}

void storage_screen::show_fault(const std::string& text, const std::string& still_line)
{
    if (m_destroyed) {
        return;
    }
    // Comes first, or a timer still pending would later replace the fault with the checking line.
    stop_waiting();
    set_message(text, still_line);
    // Undoes the hiding by show_checking() and the disabling by wait(). Both come before the focus
    // is taken, because GTK gives no focus to an insensitive widget.
    gtk_widget_show(m_button);
    gtk_widget_set_sensitive(m_button, TRUE);
    gtk_widget_show(m_card);
    gtk_widget_grab_default(m_button);
    gtk_widget_grab_focus(m_button);
    // Shows that Return presses it.
    gtk_window_set_focus_visible(m_window, TRUE);
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* probe = probe_file()) {
        report_storage_fault(text, m_button, probe);
        nlohmann::json details{{"text", text}};
        if (!still_line.empty()) {
            details["still_line"] = still_line;
        }
        note_shell_screen(m_window, m_root, "storage_fault", std::move(details), probe);
    }
#endif
}

void storage_screen::show_checking()
{
    set_message(checking_text);
    // The button lies outside m_message, so changing the text does not remove it.
    gtk_widget_hide(m_button);
    gtk_widget_show(m_card);
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* probe = probe_file()) {
        note_shell_screen(m_window, m_root, "storage_check", {{"text", checking_text}}, probe);
    }
#endif
}

void storage_screen::set_message(const std::string& text, const std::string& still_line)
{
    // The returned list is a copy, so children can be destroyed while it is walked. Only the list
    // is freed here; the widgets belong to the box.
    GList* old = gtk_container_get_children(GTK_CONTAINER(m_message));
    for (GList* child = old; child != nullptr; child = child->next) {
        gtk_widget_destroy(GTK_WIDGET(child->data));
    }
    g_list_free(old);
    for (const auto& part : parts_of(text)) {
        GtkWidget* label =
            wrapped_label(part.text, part.folder ? folder_width_chars : text_width_chars);
        if (part.folder) {
            // The folder has a label to itself, so selecting all of it copies the path without the
            // sentences around it.
            gtk_label_set_selectable(GTK_LABEL(label), TRUE);
            styled(label, "folder");
        }
        gtk_box_pack_start(GTK_BOX(m_message), label, FALSE, FALSE, 0);
    }
    if (!still_line.empty()) {
        gtk_box_pack_start(GTK_BOX(m_message),
                           styled(wrapped_label(still_line, text_width_chars), "still"), FALSE,
                           FALSE, 0);
    }
    // New labels start hidden, even in a box that is already visible.
    gtk_widget_show_all(m_message);
}

void storage_screen::stop_waiting()
{
    if (m_checking_due != 0) {
        g_source_remove(m_checking_due);
        // Zero stands for no timer, which makes a repeated call harmless and lets wait() start a
        // new one.
        m_checking_due = 0;
    }
}

gboolean storage_screen::on_checking_due(gpointer self)
{
    auto* screen = static_cast<storage_screen*>(self);
    // Cleared because returning G_SOURCE_REMOVE ends the source; a later stop_waiting() would
    // otherwise remove an id that no longer exists.
    screen->m_checking_due = 0;
    screen->show_checking();
    return G_SOURCE_REMOVE;
}

void storage_screen::on_retry(GtkButton* /*button*/, gpointer self)
{
    static_cast<storage_screen*>(self)->m_retry();
}

void storage_screen::on_destroyed(GtkWidget* /*root*/, gpointer self)
{
    auto* screen = static_cast<storage_screen*>(self);
    // The timer would otherwise fire on destroyed widgets. The object itself lives on until its
    // owner deletes it.
    screen->stop_waiting();
    screen->m_destroyed = true;
}

} // namespace quillamo::shell::gtk
