#include "shell/gtk/gtk_shell.hpp"

#include <cstdlib>
#include <thread>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gtk/gtk_dialogs.hpp"
#include "shell/gtk/gtk_embedded_files.hpp"
#include "shell/gtk/gtk_ipc.hpp"
#include "shell/gtk/gtk_main_thread.hpp"
#include "shell/gtk/gtk_probe.hpp"
#include "shell/gtk/gtk_storage_screen.hpp"
#include "shell/gtk/gtk_web_processes.hpp"
#include "shell/gtk/gtk_window_title.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell::gtk {

namespace {

constexpr int start_width = 1200;
constexpr int start_height = 800;
constexpr int min_width = 900;
constexpr int min_height = 640;

// Host events reach the page as a DOM event; the message travels as an
// argument, never spliced into script text.
constexpr std::string_view deliver_event_script =
    "window.dispatchEvent(new CustomEvent('quillamo-host-event', { detail: message }));";
static_assert(deliver_event_script.find(handshake::host_event) != std::string_view::npos);

// Only the app origin may be shown; new windows are never opened.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri == nullptr || !g_str_has_prefix(uri, app_origin_prefix)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

constexpr std::string_view window_icon = "/__quillamo/window-icon.png";
// The owl of the application's icon, drawn on the shell's own screens.
constexpr std::string_view owl_picture = "/__quillamo/owl.png";

// The web process frees caches once it holds more than the conservative
// share of the limit, and harder past the strict share; it is never killed.
WebKitMemoryPressureSettings* web_memory_pressure()
{
    constexpr guint limit_mb = 200;
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, limit_mb);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, 0.33);
    webkit_memory_pressure_settings_set_strict_threshold(settings, 0.5);
    webkit_memory_pressure_settings_set_kill_threshold(settings, 0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 2);
    return settings;
}

// Takes the window off the screen, and tells the display now: not once the
// loop has run whatever else waits in it, nor after the rest of the stop.
void leave_screen(GtkWidget* window)
{
    if (window != nullptr) {
        gtk_widget_hide(window);
    }
    gdk_display_flush(gdk_display_get_default());
}

// Ends the loop; a stop may come while end_page runs the loop on its own.
void end_loop()
{
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
}

// Closed by the family: the window leaves the screen before anything else
// runs, then the loop ends. The window and its web view stay until the rest
// of the stop ends them (end_page), as when a signal stops the program.
gboolean on_delete(GtkWidget* window, GdkEvent*, gpointer)
{
    leave_screen(window);
    end_loop();
    return TRUE;
}

// The window "main", empty, with its title, sizes and icon.
GtkWidget* make_window(std::span<const embedded_asset> assets)
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window, "main");
    gtk_window_set_role(GTK_WINDOW(window), "main");
    gtk_window_set_title(GTK_WINDOW(window), window_title);
    gtk_window_set_default_size(GTK_WINDOW(window), start_width, start_height);
    GdkGeometry limits{};
    limits.min_width = min_width;
    limits.min_height = min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    // A window without its icon still works, so a damaged one is only skipped.
    if (GdkPixbuf* icon = embedded_picture(assets, window_icon)) {
        gtk_window_set_icon(GTK_WINDOW(window), icon);
        g_object_unref(icon);
    }
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    return window;
}

} // namespace

struct gtk_shell::impl {
    std::expected<std::filesystem::path, std::string> app_data;
    event_hub& listeners;
    scheme_routes routes;
    // Made with the web view; closed once the loop has ended.
    std::unique_ptr<scheme_handlers> schemes{};
    invoke_router* router = nullptr;
    // Null once the window is destroyed.
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // Whether a web view was made: only then do its processes hold website data.
    bool page_opened = false;
    storage_gate gate{};
    // Shown until the gate lets the page open.
    std::unique_ptr<storage_screen> storage{};
    // Answers of the gate's thread reach the shell only while it exists.
    std::shared_ptr<void> lifetime = std::make_shared<int>();

    // Runs the gate on a thread of its own: it may take seconds (a large
    // store is checked and copied), and the window must show meanwhile.
    void check_storage();
    void storage_checked(std::optional<gtk_shell::storage_fault_text> fault);
    // Creates the web view, whose data manager opens the website data, in
    // the window and starts loading the page.
    void open_page();
};

std::expected<void, std::string> gtk_shell::init_toolkit(int* argc, char*** argv)
{
    if (!gtk_init_check(argc, argv)) {
        return std::unexpected(std::string("cannot open the display (no DISPLAY?)"));
    }
    return {};
}

gtk_shell::gtk_shell(std::expected<std::filesystem::path, std::string> app_data,
                     event_hub& listeners)
    : m_impl(new impl{std::move(app_data), listeners, {}})
{
}

gtk_shell::~gtk_shell() = default;

std::expected<void, std::string> gtk_shell::open_window(scheme_routes routes, invoke_router& router,
                                                        storage_gate gate)
{
    if (!m_impl->app_data) {
        return std::unexpected(m_impl->app_data.error());
    }
    m_impl->routes = std::move(routes);
    m_impl->router = &router;
    m_impl->gate = std::move(gate);
    m_impl->window = make_window(m_impl->routes.assets);
    g_object_add_weak_pointer(G_OBJECT(m_impl->window),
                              reinterpret_cast<gpointer*>(&m_impl->window));
    GdkPixbuf* owl = embedded_picture(m_impl->routes.assets, owl_picture);
    m_impl->storage = std::make_unique<storage_screen>(
        GTK_WINDOW(m_impl->window), owl, [self = m_impl.get()] { self->check_storage(); });
    if (owl != nullptr) {
        g_object_unref(owl);
    }
    gtk_widget_show(m_impl->window);
    return {};
}

void gtk_shell::impl::check_storage()
{
    storage->wait();
    // The gate touches no GTK; its answer goes back to the loop without
    // waiting. The thread is not joined: a window closed meanwhile ends the
    // program, and the gate's writes are renames, never left half done.
    std::thread([gate = gate, data = *app_data, self = this, alive = std::weak_ptr(lifetime)] {
        auto fault = gate(data);
        invoke_on_main([self, alive, fault = std::move(fault)] {
            if (!alive.expired()) {
                self->storage_checked(fault);
            }
        });
    }).detach();
}

void gtk_shell::impl::storage_checked(std::optional<gtk_shell::storage_fault_text> fault)
{
    // Closed or stopped meanwhile: the window has left the screen for good,
    // and no page opens in it.
    if (window == nullptr || !gtk_widget_get_visible(window)) {
        return;
    }
    if (fault) {
        storage->show_fault(fault->text, fault->still_line);
        return;
    }
    storage.reset();
    open_page();
}

void gtk_shell::impl::open_page()
{
    const auto web_data = *app_data / "webview";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", (web_data / "data").c_str(), "base-cache-directory",
        (web_data / "cache").c_str(), nullptr);
    // One page from the program itself: no caches of pages visited before,
    // and caches given back under memory pressure.
    WebKitMemoryPressureSettings* pressure = web_memory_pressure();
    auto* context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                        "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    g_object_unref(data);
    schemes = std::make_unique<scheme_handlers>(routes);
    schemes->register_on(context);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string link_script = embedded_file(routes.assets, handshake::link_click_script);
    WebKitUserScript* script =
        webkit_user_script_new(link_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    // The page is flat pictures and text with light animations: painted
    // without compositing layers, the web process keeps no layer tiles or
    // graphics caches, well over half of its memory on home.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
    page_opened = true;
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                        "user-content-manager", content, "website-policies",
                                        policies, "settings", settings, nullptr));
    g_object_unref(settings);
    g_object_unref(policies);
    g_object_unref(content);
    g_object_unref(context);
    schemes->pace_for(view);
    connect_ipc(webkit_web_view_get_user_content_manager(view), view, *router);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* probe = std::getenv("QUILLAMO_DESKTOP_PROBE"); probe != nullptr) {
        attach_probe(view, GTK_WINDOW(window), probe);
    }
#endif
    webkit_web_view_load_uri(view, app_page_uri);
    gtk_widget_show_all(window);
    // The window was shown before the view came: the keys go to the page,
    // not to the storage screen that was there.
    gtk_widget_grab_focus(GTK_WIDGET(view));
}

void gtk_shell::run()
{
    // The first check starts with the loop, once the start-up steps that
    // run before it are done: they sweep the temporary files of the folders
    // the gate writes in.
    if (m_impl->storage) {
        m_impl->check_storage();
    }
    gtk_main();
    // Off the screen already when closed or stopped, and now in any case:
    // what is left to do (the pool's end, the web view letting go of the
    // storage, the copy owed at the end) is no longer the family's to wait for.
    leave_screen(m_impl->window);
    // No request comes any more: none is left on a thread of the pool.
    if (m_impl->schemes) {
        m_impl->schemes->close();
    }
}

void gtk_shell::quit()
{
    // Ahead of whatever else waits in the loop: the window leaves the screen
    // as when it is closed.
    invoke_on_main_first([self = m_impl.get()] {
        leave_screen(self->window);
        end_loop();
    });
}

bool gtk_shell::end_page(const std::function<bool()>& let_go, std::chrono::milliseconds limit)
{
    constexpr std::chrono::milliseconds step{20};
    m_impl->view = nullptr;
    if (m_impl->window != nullptr) {
        g_signal_handlers_disconnect_by_func(m_impl->window,
                                             reinterpret_cast<gpointer>(gtk_main_quit), nullptr);
        gtk_widget_destroy(m_impl->window);
    }
    if (!m_impl->page_opened) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The web view's processes are told to end their work through the loop.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (let_go() && !web_processes_running()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(step);
    }
}

std::expected<std::filesystem::path, std::string> gtk_shell::app_data_dir() const
{
    return m_impl->app_data;
}

void gtk_shell::emit(std::string_view event, const nlohmann::ordered_json& payload)
{
    const std::string name(event);
    if (!m_impl->listeners.has_listeners(name)) {
        return;
    }
    invoke_on_main([this, message = event_message(name, payload)] {
        if (m_impl->view == nullptr) {
            return;
        }
        GVariantDict args;
        g_variant_dict_init(&args, nullptr);
        g_variant_dict_insert(&args, "message", "s", message.c_str());
        webkit_web_view_call_async_javascript_function(m_impl->view, deliver_event_script.data(),
                                                       -1, g_variant_dict_end(&args), nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    });
}

void gtk_shell::post_to_main(std::function<void()> work)
{
    invoke_on_main(std::move(work));
}

void gtk_shell::show_dialog(dialog_kind kind, const nlohmann::json& options, dialog_done done)
{
    run_file_dialog(GTK_WINDOW(m_impl->window), kind, options, std::move(done));
}

std::expected<void, std::string> gtk_shell::open_url(const std::string& url)
{
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
        std::string message = error != nullptr ? error->message : "cannot open the link";
        g_clear_error(&error);
        return std::unexpected(std::move(message));
    }
    return {};
}

} // namespace quillamo::shell::gtk
