#pragma once

#include <string>
#include <string_view>

#include <gio/gio.h>

namespace quillamo::shell::gtk {

// One window per data folder on the session bus, as desktops expect of an
// application: the first program holds the application id there and
// presents its window each time a later start activates it. Registering
// needs no display, so a later start ends before it opens one.
class gtk_single_instance {
public:
    enum class role {
        primary,   // this program holds the id
        forwarded, // another program holds it and was asked to present its window
        no_bus,    // no session bus (or no name on it): the id keeps nothing apart
    };

    explicit gtk_single_instance(const std::string& application_id);
    ~gtk_single_instance();
    gtk_single_instance(const gtk_single_instance&) = delete;
    gtk_single_instance& operator=(const gtk_single_instance&) = delete;

    role current_role() const { return m_role; }

private:
    GApplication* m_application = nullptr;
    role m_role = role::no_bus;
};

// Shows `message` in a small dialog of its own with a "Đóng" button and
// returns once it is closed, by the button or by itself after 30 s; without
// a display, returns at once.
void show_start_refused(std::string_view message);

} // namespace quillamo::shell::gtk
