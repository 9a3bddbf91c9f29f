#include "shell/gtk/gtk_probe.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/file_io.hpp"

namespace quillamo::shell::gtk {

namespace {

// Installed at document start: notes when #root first gets content.
constexpr const char* mount_watch_script = R"js(
new MutationObserver((changes, observer) => {
  if (document.getElementById('root')?.firstElementChild) {
    window.quillamoProbeMountedAt = performance.timeOrigin + performance.now();
    observer.disconnect();
  }
}).observe(document, { childList: true, subtree: true });
)js";

constexpr const char* probe_script = R"js(
const post = (cmd, args) =>
  window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ cmd, args }));
const deadline = Date.now() + 20000;
while (!document.getElementById('root')?.firstElementChild && Date.now() < deadline) {
  await new Promise((resolve) => requestAnimationFrame(resolve));
}
const mountedAt = Math.round(window.quillamoProbeMountedAt ?? Date.now());
const previous = localStorage.getItem('quillamo-smoke');
localStorage.setItem('quillamo-smoke', mark);
let listenId = null;
let unknown = null;
try { listenId = JSON.parse(await post('plugin:event|listen', { event: 'smoke' })); }
catch (e) { listenId = 'error: ' + String(e && e.message ? e.message : e); }
try { await post('no_such_command', {}); }
catch (e) { unknown = String(e && e.message ? e.message : e); }
return JSON.stringify({
  title: document.title,
  mounted: !!document.getElementById('root')?.firstElementChild,
  navigationStart: Math.round(performance.timeOrigin),
  mountedAt, previous, listenId, unknown,
  inner: [window.innerWidth, window.innerHeight],
});
)js";

struct probe {
    WebKitWebView* view;
    GtkWindow* window;
    std::string out_file;
    std::string script; // the test's own page script, or empty
    nlohmann::json result;
    bool started = false;
};

// The page's answer (a string, parsed as JSON when it is some), or the error.
void record_answer(probe& p, WebKitWebView* view, GAsyncResult* outcome, const char* key)
{
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(view, outcome, &error);
    if (value != nullptr) {
        char* text = jsc_value_to_string(value);
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        p.result[key] = parsed.is_discarded() ? nlohmann::json(text) : std::move(parsed);
        g_free(text);
        g_object_unref(value);
    } else {
        p.result[std::string(key) + "_error"] = error != nullptr ? error->message : "unknown";
        g_clear_error(&error);
    }
}

gboolean close_window(gpointer window)
{
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
}

gboolean finish_after_shrink(gpointer data)
{
    auto* p = static_cast<probe*>(data);
    int width = 0;
    int height = 0;
    gtk_window_get_size(p->window, &width, &height);
    p->result["after_shrink"] = {width, height};
    // Written whole under another name first: a reader never sees half of it.
    const std::string partial = p->out_file + ".partial";
    std::ofstream(partial) << p->result.dump() << '\n';
    std::rename(partial.c_str(), p->out_file.c_str());
    const char* hold = std::getenv("QUILLAMO_DESKTOP_PROBE_HOLD_MS");
    g_timeout_add(hold != nullptr ? static_cast<guint>(std::atoi(hold)) : 0, close_window,
                  p->window);
    // A later load of the page (a test script may reload it) must not reach a freed probe.
    g_signal_handlers_disconnect_by_data(p->view, p);
    delete p;
    return G_SOURCE_REMOVE;
}

void measure_window(probe* p)
{
    int width = 0;
    int height = 0;
    gtk_window_get_size(p->window, &width, &height);
    p->result["window"] = {width, height};
    GdkPixbuf* icon = gtk_window_get_icon(p->window);
    p->result["icon"] =
        icon != nullptr ? nlohmann::json{gdk_pixbuf_get_width(icon), gdk_pixbuf_get_height(icon)}
                        : nlohmann::json(nullptr);
    gtk_window_resize(p->window, 300, 200);
    g_timeout_add(500, finish_after_shrink, p);
}

void on_script_result(GObject* source, GAsyncResult* outcome, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    record_answer(*p, WEBKIT_WEB_VIEW(source), outcome, "script");
    measure_window(p);
}

void on_page_result(GObject* source, GAsyncResult* outcome, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    record_answer(*p, WEBKIT_WEB_VIEW(source), outcome, "page");
    if (p->script.empty()) {
        measure_window(p);
        return;
    }
    webkit_web_view_call_async_javascript_function(p->view, p->script.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, on_script_result, p);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    if (event != WEBKIT_LOAD_FINISHED || p->started) {
        return;
    }
    p->started = true;
    const char* mark = std::getenv("QUILLAMO_DESKTOP_PROBE_MARK");
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "mark", "s", mark != nullptr ? mark : "set");
    webkit_web_view_call_async_javascript_function(view, probe_script, -1,
                                                   g_variant_dict_end(&args), nullptr, nullptr,
                                                   nullptr, on_page_result, p);
}

} // namespace

void attach_probe(WebKitWebView* view, GtkWindow* window, std::string out_file)
{
    const char* script = std::getenv("QUILLAMO_DESKTOP_PROBE_SCRIPT");
    auto* p = new probe{view, window, std::move(out_file),
                        script != nullptr ? read_file(script).value_or("") : std::string(),
                        nlohmann::json::object()};
    WebKitUserScript* watch =
        webkit_user_script_new(mount_watch_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), watch);
    webkit_user_script_unref(watch);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), p);
}

} // namespace quillamo::shell::gtk
