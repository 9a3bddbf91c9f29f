#include "shell/gtk/gtk_probe.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/handshake.hpp"

// Only builds with test seams call the probe; release builds leave it out
// whole, with the names of its variables.
#ifdef QUILLAMO_TEST_SEAMS

namespace quillamo::shell::gtk {

namespace {

// Installed at document start: notes when #root first gets content, and when
// the first frame showing it has been drawn (the callback of the frame after).
constexpr const char* mount_watch_script = R"js(
new MutationObserver((changes, observer) => {
  if (document.getElementById('root')?.firstElementChild) {
    const now = () => performance.timeOrigin + performance.now();
    window.quillamoProbeMountedAt = now();
    requestAnimationFrame(() =>
      requestAnimationFrame(() => (window.quillamoProbeFirstFrameAt = now())));
    observer.disconnect();
  }
}).observe(document, { childList: true, subtree: true });
)js";

// The page's way to the host, for the probe and a scenario script. The
// handshake's names arrive as the arguments ipcHandler and modeMeta.
constexpr const char* post_helper = R"js(
const post = (cmd, args) =>
  window.webkit.messageHandlers[ipcHandler].postMessage(JSON.stringify({ cmd, args }));
)js";

// A scenario's way to tell the test something while it still runs (its
// answer comes only at its end), so the two can take turns.
constexpr const char* note_handler = "quillamoProbeNote";
constexpr const char* note_helper = R"js(
const note = (text) => window.webkit.messageHandlers[noteHandler].postMessage(String(text));
)js";

constexpr const char* probe_script = R"js(
const deadline = Date.now() + 20000;
while (window.quillamoProbeFirstFrameAt === undefined && Date.now() < deadline) {
  await new Promise((resolve) => requestAnimationFrame(resolve));
}
const mountedAt = Math.round(window.quillamoProbeMountedAt ?? Date.now());
const firstFrameAt = Math.round(window.quillamoProbeFirstFrameAt ?? Date.now());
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
  mountedAt, firstFrameAt, previous, listenId, unknown,
  mode: document.querySelector(`meta[name="${modeMeta}"]`)?.getAttribute('content') ?? null,
  inner: [window.innerWidth, window.innerHeight],
});
)js";

// Written whole under another name first: a reader never sees half of it.
void write_report(const std::string& out_file, const nlohmann::json& report)
{
    const std::string partial = out_file + ".partial";
    std::ofstream(partial) << report.dump() << '\n';
    std::rename(partial.c_str(), out_file.c_str());
}

// Where a window keeps the list of the shell's screens it showed.
constexpr const char* screens_key = "quillamo-probe-shell-screens";

// The texts of the labels below `widget` that are visible, in order.
nlohmann::json visible_texts(GtkWidget* widget)
{
    nlohmann::json texts = nlohmann::json::array();
    if (!gtk_widget_is_visible(widget)) {
        return texts;
    }
    if (GTK_IS_LABEL(widget)) {
        texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
            for (auto& text : visible_texts(GTK_WIDGET(child->data))) {
                texts.push_back(std::move(text));
            }
        }
        g_list_free(children);
    }
    return texts;
}

struct probe {
    WebKitWebView* view;
    // Null once the window is destroyed (closed while a scenario runs).
    GtkWindow* window;
    std::string out_file;
    nlohmann::json result;
    bool started = false;
};

// The text a script run in the page answered (parsed when it is JSON), or its failure.
nlohmann::json page_answer(GObject* source, GAsyncResult* outcome)
{
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                            outcome, &error);
    if (value == nullptr) {
        nlohmann::json failed{{"error", error != nullptr ? error->message : "unknown"}};
        g_clear_error(&error);
        return failed;
    }
    char* text = jsc_value_to_string(value);
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) {
        answer = text;
    }
    g_free(text);
    g_object_unref(value);
    return answer;
}

void run_in_page(probe* p, const std::string& body, GAsyncReadyCallback done)
{
    const std::string script = std::string(post_helper) + note_helper + body;
    const char* mark = std::getenv("QUILLAMO_DESKTOP_PROBE_MARK");
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "mark", "s", mark != nullptr ? mark : "set");
    g_variant_dict_insert(&args, "ipcHandler", "s", std::string(handshake::ipc_handler).c_str());
    g_variant_dict_insert(&args, "modeMeta", "s", std::string(handshake::mode_meta).c_str());
    g_variant_dict_insert(&args, "noteHandler", "s", note_handler);
    webkit_web_view_call_async_javascript_function(
        p->view, script.c_str(), -1, g_variant_dict_end(&args), nullptr, nullptr, nullptr, done, p);
}

gboolean close_window(gpointer window)
{
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
}

// Writes the report and frees the probe. A later load of the page (a
// scenario may reload it) must not reach a freed probe; a window closed
// before (the view went with it) sends nothing more.
void finish(probe* p)
{
    write_report(p->out_file, p->result);
    if (p->window != nullptr) {
        g_signal_handlers_disconnect_by_data(p->view, p);
        g_object_remove_weak_pointer(G_OBJECT(p->window), reinterpret_cast<gpointer*>(&p->window));
    }
    delete p;
}

gboolean finish_after_shrink(gpointer data)
{
    auto* p = static_cast<probe*>(data);
    if (p->window != nullptr) {
        int width = 0;
        int height = 0;
        gtk_window_get_size(p->window, &width, &height);
        p->result["after_shrink"] = {width, height};
        const char* hold = std::getenv("QUILLAMO_DESKTOP_PROBE_HOLD_MS");
        g_timeout_add(hold != nullptr ? static_cast<guint>(std::atoi(hold)) : 0, close_window,
                      p->window);
    }
    finish(p);
    return G_SOURCE_REMOVE;
}

void measure_window(probe* p)
{
    if (p->window == nullptr) {
        return finish(p);
    }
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

void on_scenario_result(GObject* source, GAsyncResult* outcome, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    p->result["scenario"] = page_answer(source, outcome);
    measure_window(p);
}

void on_page_result(GObject* source, GAsyncResult* outcome, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    p->result["page"] = page_answer(source, outcome);
    // A scenario of the test's own: an async function body with `post` in
    // scope, whose JSON text answer joins the report.
    const char* scenario = std::getenv("QUILLAMO_DESKTOP_PROBE_SCENARIO");
    gchar* body = nullptr;
    if (scenario != nullptr && g_file_get_contents(scenario, &body, nullptr, nullptr)) {
        const std::string text(body);
        g_free(body);
        run_in_page(p, text, on_scenario_result);
        return;
    }
    measure_window(p);
}

// One line of standard error per note, its text as a JSON string.
void on_note(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer)
{
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    const auto line =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    g_free(text);
    std::fprintf(stderr, "quillamo-probe-note %s\n", line.c_str());
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    auto* p = static_cast<probe*>(data);
    if (event != WEBKIT_LOAD_FINISHED || p->started) {
        return;
    }
    p->started = true;
    run_in_page(p, probe_script, on_page_result);
}

} // namespace

void attach_probe(WebKitWebView* view, GtkWindow* window, std::string out_file)
{
    auto* p = new probe{view, window, std::move(out_file), nlohmann::json::object()};
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&p->window));
    WebKitUserScript* watch =
        webkit_user_script_new(mount_watch_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_add_script(content, watch);
    webkit_user_script_unref(watch);
    const std::string note_signal = std::string("script-message-received::") + note_handler;
    g_signal_connect(content, note_signal.c_str(), G_CALLBACK(on_note), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, note_handler);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), p);
}

void report_storage_fault(const std::string& text, GtkWidget* button, const std::string& out_file)
{
    write_report(out_file, {{"storage_fault",
                             {{"text", text},
                              {"button", gtk_button_get_label(GTK_BUTTON(button))},
                              {"focused", gtk_widget_is_focus(button) != FALSE}}}});
}

void note_shell_screen(GtkWindow* window, GtkWidget* root, std::string_view screen,
                       nlohmann::json details, const std::string& out_file)
{
    details["shown"] = visible_texts(root);
    auto* screens = static_cast<nlohmann::json*>(g_object_get_data(G_OBJECT(window), screens_key));
    if (screens == nullptr) {
        screens = new nlohmann::json(nlohmann::json::array());
        g_object_set_data_full(G_OBJECT(window), screens_key, screens,
                               [](gpointer data) { delete static_cast<nlohmann::json*>(data); });
    }
    screens->push_back({{std::string(screen), std::move(details)}});
    write_report(out_file + ".screens", *screens);
}

void report_start_refused(GtkDialog* dialog, const std::string& out_file)
{
    gchar* text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_CLOSE);
    write_report(
        out_file,
        {{"start_refused",
          {{"text", text != nullptr ? text : ""},
           {"button", button != nullptr ? gtk_button_get_label(GTK_BUTTON(button)) : ""}}}});
    g_free(text);
}

} // namespace quillamo::shell::gtk

#endif // QUILLAMO_TEST_SEAMS
