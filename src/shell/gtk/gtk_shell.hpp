#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "shell/event_hub.hpp"
#include "shell/gtk/gtk_schemes.hpp"
#include "shell/invoke_router.hpp"
#include "shell/shell.hpp"

namespace quillamo::shell::gtk {

// The desktop shell: one GTK window "main" with a WebKit view showing the
// embedded page from the app origin. Create, use and destroy on the main thread
// (emit and post_to_main may be called from any thread).
class gtk_shell final : public shell {
public:
    // Opens the display; the error when there is none.
    static std::expected<void, std::string> init_toolkit(int* argc, char*** argv);

    gtk_shell(std::expected<std::filesystem::path, std::string> app_data, event_hub& listeners);
    ~gtk_shell() override;
    gtk_shell(const gtk_shell&) = delete;
    gtk_shell& operator=(const gtk_shell&) = delete;

    // What the window shows instead of the page: the fault's text, and a
    // line set apart below it (none when empty) saying the check asked
    // again found the fault still there.
    struct storage_fault_text {
        std::string text;
        std::string still_line;
    };
    // Runs before the web view, which opens the learner's storage in the
    // application-data folder as soon as it exists: nothing when it may,
    // else what the window shows instead of the page. Called on a thread
    // of its own, one call at a time, so it must touch no GTK.
    using storage_gate =
        std::function<std::optional<storage_fault_text>(const std::filesystem::path& app_data)>;

    // Creates and shows the window; `gate` runs once run() starts the loop,
    // and when it lets the page open, the web view loading the page is made.
    // Until then the window shows its storage screen: after a moment of
    // checking a line saying so, and for a fault the gate's text with a
    // button that runs the gate again. Website data (local storage)
    // persists under the application-data folder.
    std::expected<void, std::string> open_window(scheme_routes routes, invoke_router& router,
                                                 storage_gate gate);
    // Runs the GTK main loop until the window is closed or quit() is called;
    // the window is off the screen when it returns.
    void run();
    // Ends run() as closing the window does; callable from any thread.
    void quit();
    // After run(): ends the window and its web view, when still there, and,
    // when a web view was made, runs the loop until `let_go()` holds and the
    // web view's helper processes have ended, at most `limit`: they write the
    // page's last stores to the website data after the view is gone, and may
    // open it again after letting it go. Answers whether both held.
    bool end_page(const std::function<bool()>& let_go, std::chrono::milliseconds limit);

    std::expected<std::filesystem::path, std::string> app_data_dir() const override;
    void emit(std::string_view event, const nlohmann::ordered_json& payload) override;
    void post_to_main(std::function<void()> work) override;
    void show_dialog(dialog_kind kind, const nlohmann::json& options, dialog_done done) override;
    std::expected<void, std::string> open_url(const std::string& url) override;

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace quillamo::shell::gtk
