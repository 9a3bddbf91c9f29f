#include "shell/gtk/gtk_shell.hpp"

#include <csignal>
#include <cstdlib>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gtk/gtk_dialogs.hpp"
#include "shell/gtk/gtk_ipc.hpp"
#include "shell/gtk/gtk_main_thread.hpp"
#include "shell/gtk/gtk_probe.hpp"
#include "shell/gtk/gtk_storage_fault.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell::gtk {

namespace {

constexpr int start_width = 1200;
constexpr int start_height = 800;
constexpr int min_width = 900;
constexpr int min_height = 640;
constexpr const char* window_title = "Quillamo Tiểu Học";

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

std::string shell_file(std::span<const embedded_asset> assets, std::string_view name)
{
    const embedded_asset* file = find_asset(assets, name);
    auto bytes = file != nullptr ? decompress(*file) : std::nullopt;
    return bytes.value_or("");
}

// The 32 x 32 window icon carried with the shell's page files; a window
// without it still works, so a damaged icon is only skipped.
void set_window_icon(GtkWindow* window, std::span<const embedded_asset> assets)
{
    const std::string png = shell_file(assets, "/__quillamo/window-icon.png");
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) {
        return;
    }
    const bool loaded = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()),
                                                png.size(), nullptr) &&
                        gdk_pixbuf_loader_close(loader, nullptr);
    if (GdkPixbuf* icon = loaded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) {
        gtk_window_set_icon(window, icon);
    }
    g_object_unref(loader);
}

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
    set_window_icon(GTK_WINDOW(window), assets);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    return window;
}

} // namespace

struct gtk_shell::impl {
    std::expected<std::filesystem::path, std::string> app_data;
    event_hub& listeners;
    scheme_routes routes;
    invoke_router* router = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;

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
    m_impl->window = make_window(m_impl->routes.assets);
    const std::filesystem::path data = *m_impl->app_data;
    if (auto fault = gate(data)) {
        show_storage_fault(
            GTK_WINDOW(m_impl->window), *fault,
            [gate = std::move(gate), data] { return gate(data); }, [this] { m_impl->open_page(); });
    } else {
        m_impl->open_page();
    }
    return {};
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
    register_schemes(context, routes);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string link_script = shell_file(routes.assets, handshake::link_click_script);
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
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                        "user-content-manager", content, "website-policies",
                                        policies, "settings", settings, nullptr));
    g_object_unref(settings);
    g_object_unref(policies);
    g_object_unref(content);
    g_object_unref(context);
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
}

void gtk_shell::run()
{
    // A termination request ends the loop like closing the window, so the
    // program's exit steps (stopping a release build) still run.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        g_unix_signal_add(
            signal,
            [](gpointer) -> gboolean {
                gtk_main_quit();
                return G_SOURCE_REMOVE;
            },
            nullptr);
    }
    gtk_main();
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
