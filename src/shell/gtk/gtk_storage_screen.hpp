#pragma once

#include <functional>
#include <string>

#include <gtk/gtk.h>

namespace quillamo::shell::gtk {

// What the window shows instead of the learner page until the learner's
// storage may be opened: the application's owl and name in the page's
// colours and faces, with
// - while the storage is checked: nothing more at first, so that a quick
//   check flashes no text, then "Đang kiểm tra dữ liệu học tập…";
// - when the check finds a fault: its text, where a line naming a folder is
//   set apart and selectable so that a parent can copy it, the line saying
//   a check asked again found it still there, set apart in the button's
//   colour, and a large, focused "Thử lại" button, which calls `retry`.
// It fills the window from its construction to its destruction; a window
// closed meanwhile takes it down with it.
// Test seam: with QUILLAMO_DESKTOP_PROBE set, a fault is reported there and
// each state shown is noted (report_storage_fault, note_shell_screen).
class storage_screen {
public:
    // `owl` may be null: the screen is then drawn without it.
    storage_screen(GtkWindow* window, GdkPixbuf* owl, std::function<void()> retry);
    ~storage_screen();
    storage_screen(const storage_screen&) = delete;
    storage_screen& operator=(const storage_screen&) = delete;

    // A check has started: the button cannot be pressed, and once the check
    // has taken a moment, the checking line replaces what is shown.
    void wait();
    // The check's fault text, and below it `still_line` unless empty, with
    // the button focused.
    void show_fault(const std::string& text, const std::string& still_line);

private:
    static gboolean on_checking_due(gpointer self);
    static void on_retry(GtkButton* button, gpointer self);
    static void on_destroyed(GtkWidget* root, gpointer self);

    void show_checking();
    void set_message(const std::string& text, const std::string& still_line = {});
    void stop_waiting();

    GtkWindow* m_window;
    GdkScreen* m_display; // outlives the window, which may go first
    GtkCssProvider* m_style;
    GtkWidget* m_root;
    GtkWidget* m_card = nullptr;
    GtkWidget* m_message = nullptr;
    GtkWidget* m_button = nullptr;
    std::function<void()> m_retry;
    guint m_checking_due = 0;
    bool m_destroyed = false;
};

} // namespace quillamo::shell::gtk
