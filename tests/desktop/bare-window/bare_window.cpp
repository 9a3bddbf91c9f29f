// webkit-bare-window: the floor the desktop start-up is measured against. A
// GTK window of the program's size with one WebKit view showing a small page
// from a private scheme; prints "first-frame MS" (ms since the epoch, when the
// first frame showing the page was drawn) and exits, or with --hold stays
// open until it is ended. With --no-acceleration it paints as the program's
// window does, without compositing layers (hardware-acceleration-policy
// NEVER), so that memory is compared like for like. Built only for the
// benchmarks (tests/desktop/measure-first-frame.mjs,
// tests/desktop/measure-memory.mjs).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

// The first frame is drawn before the callback of the frame after it runs.
constexpr const char* page = R"html(<!doctype html>
<html lang="vi"><head><meta charset="utf-8"><title>bare</title></head>
<body><h1>Xin chào</h1><p>Một cửa sổ trống để so thời gian khởi động.</p>
<script>
requestAnimationFrame(() => requestAnimationFrame(() =>
  window.webkit.messageHandlers.frame.postMessage(String(performance.timeOrigin + performance.now()))));
</script></body></html>)html";

void on_page_request(WebKitURISchemeRequest* request, gpointer)
{
    GInputStream* stream = g_memory_input_stream_new_from_data(page, -1, nullptr);
    webkit_uri_scheme_request_finish(request, stream, -1, "text/html");
    g_object_unref(stream);
}

void on_frame(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer hold)
{
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::printf("first-frame %.0f\n", std::atof(text));
    std::fflush(stdout);
    g_free(text);
    if (hold == nullptr) {
        gtk_main_quit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    bool hold = false;
    bool no_acceleration = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--hold") {
            hold = true;
        } else if (arg == "--no-acceleration") {
            no_acceleration = true;
        } else {
            std::fprintf(stderr, "usage: webkit-bare-window [--hold] [--no-acceleration]\n");
            return 2;
        }
    }
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const std::string data =
        std::string(data_home != nullptr ? data_home : "/tmp") + "/bare-window";
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", (data + "/data").c_str(),
                                        "base-cache-directory", (data + "/cache").c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_register_uri_scheme(context, "bare", on_page_request, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "bare");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, "frame");
    g_signal_connect(content, "script-message-received::frame", G_CALLBACK(on_frame),
                     hold ? GINT_TO_POINTER(1) : nullptr);
    WebKitSettings* settings = webkit_settings_new();
    if (no_acceleration) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                "user-content-manager", content, "settings", settings, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(context);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
