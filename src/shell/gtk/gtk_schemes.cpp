#include "shell/gtk/gtk_schemes.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/gtk/gtk_body_stream.hpp"
#include "shell/gtk/gtk_main_thread.hpp"
#include "shell/gtk/gtk_page_fence.hpp"
#include "shell/handshake.hpp"
#include "shell/pack_answers.hpp"

namespace quillamo::shell::gtk {

namespace {

// The page's own origin. The asset scheme names it so that the page may read
// a profile picture's bytes (the certificate draws it from a data URL).
constexpr const char* app_origin = handshake::desktop_origin.data();

std::string method_of(WebKitURISchemeRequest* request)
{
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    return method != nullptr ? method : "GET";
}

// The URI's path and query: "zeb://localhost/a/b?v=1" -> "/a/b?v=1".
std::string path_and_query(const char* uri)
{
    std::string_view text(uri);
    const auto authority = text.find("://");
    if (authority == std::string_view::npos) {
        return "/";
    }
    const auto path = text.find('/', authority + 3);
    return path == std::string_view::npos ? "/" : std::string(text.substr(path));
}

// Read at each load of the page, so that a change in the desktop's settings
// holds from the next one.
std::optional<int> desktop_double_click_ms()
{
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) {
        return std::nullopt;
    }
    gint ms = 0;
    g_object_get(settings, "gtk-double-click-time", &ms, nullptr);
    return ms;
}

// Bytes of long bodies handed to the page and not yet confirmed taken:
// a short answer given meanwhile waits behind these at most. Under a flood
// of pictures the page takes a few megabytes a second, so this is kept to
// what it takes in a fraction of one; a lone body still flows at its pace,
// its fences going out as it does (body_pacer).
constexpr std::uint64_t page_budget = 1024 * 1024;

// The answer's body as a stream: a streamed body is read as the web view
// takes it, off the main thread, paced by `pacer`.
GInputStream* body_stream(const content::response& answer, bool head,
                          const std::shared_ptr<body_pacer>& pacer)
{
    if (head) {
        return g_memory_input_stream_new();
    }
    if (answer.stream) {
        return body_input_stream(answer.stream, pacer);
    }
    GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
}

void finish(WebKitURISchemeRequest* request, const content::response& answer, bool head,
            const std::shared_ptr<body_pacer>& pacer)
{
    GInputStream* stream = body_stream(answer, head, pacer);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, head ? 0 : static_cast<gint64>(answer.body_size()));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.mime.c_str());
    // The headers must carry Content-Type too, or fetch() does not see it.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    bool has_type = false;
    for (const auto& [name, value] : answer.headers) {
        has_type = has_type || g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0;
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    if (!has_type && !answer.mime.empty()) {
        soup_message_headers_append(headers, "Content-Type", answer.mime.c_str());
    }
    if (head) {
        // The stream is empty; the length is the one a GET would get.
        soup_message_headers_set_content_length(headers, static_cast<goffset>(answer.body_size()));
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

// A request as the pool's threads see it. The last owner may be on any
// thread, so the request is released on the main thread, as WebKit wants.
struct asked_request {
    asked_request(WebKitURISchemeRequest* asked, std::shared_ptr<body_pacer> paced_by)
        : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(asked)),
                  [](WebKitURISchemeRequest* held) {
                      invoke_on_main([held] { g_object_unref(held); });
                  }),
          method(method_of(asked)),
          target(path_and_query(webkit_uri_scheme_request_get_uri(asked))),
          pacer(std::move(paced_by))
    {
    }
    std::shared_ptr<WebKitURISchemeRequest> request;
    std::string method;
    std::string target;
    std::shared_ptr<body_pacer> pacer;
};

// Hands `answer` to WebKit on the main thread, without waiting.
void hand_back(std::shared_ptr<const asked_request> asked, content::response answer)
{
    invoke_on_main([asked = std::move(asked), answer = std::move(answer)] {
        finish(asked->request.get(), answer, asked->method == "HEAD", asked->pacer);
    });
}

} // namespace

scheme_handlers::scheme_handlers(const scheme_routes& routes)
    : m_routes(routes), m_pool(std::in_place, content_threads),
      m_pacer(std::make_shared<body_pacer>(page_budget))
{
}

scheme_handlers::~scheme_handlers() = default;

void scheme_handlers::pace_for(WebKitWebView* view)
{
    m_pacer->pace_with(page_fence(view));
}

void scheme_handlers::close()
{
    m_pool.reset();
    m_pacer->stop();
}

void scheme_handlers::on_app_request(WebKitURISchemeRequest* request, gpointer data)
{
    const auto* self = static_cast<const scheme_handlers*>(data);
    finish(request,
           respond_app_asset(
               self->m_routes.assets, path_and_query(webkit_uri_scheme_request_get_uri(request)),
               asset_encoding::identity,
               {.access = self->m_routes.access, .double_click_ms = desktop_double_click_ms()}),
           method_of(request) == "HEAD", self->m_pacer);
}

// The responders may wait for the packs lock: never on the main thread.
void scheme_handlers::on_zeb_request(WebKitURISchemeRequest* request, gpointer data)
{
    auto* self = static_cast<scheme_handlers*>(data);
    auto asked = std::make_shared<const asked_request>(request, self->m_pacer);
    post_pack_answer(
        *self->m_pool,
        [asked, &respond = self->m_routes.zeb] { return respond(asked->method, asked->target); },
        [] { return true; },
        [asked](content::response answer) { hand_back(asked, std::move(answer)); });
}

void scheme_handlers::on_asset_request(WebKitURISchemeRequest* request, gpointer data)
{
    auto* self = static_cast<scheme_handlers*>(data);
    self->m_pool->post([asked = std::make_shared<const asked_request>(request, self->m_pacer),
                        &respond = self->m_routes.asset] {
        auto answer = respond(asked->method, asked->target);
        answer.headers.emplace_back("Access-Control-Allow-Origin", app_origin);
        hand_back(asked, std::move(answer));
    });
}

void scheme_handlers::register_on(WebKitWebContext* context)
{
    webkit_web_context_register_uri_scheme(context, "app", on_app_request, this, nullptr);
    webkit_web_context_register_uri_scheme(context, "zeb", on_zeb_request, this, nullptr);
    webkit_web_context_register_uri_scheme(context, "asset", on_asset_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const char* scheme : {"app", "zeb", "asset"}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    }
    for (const char* scheme : {"zeb", "asset"}) {
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    }
}

} // namespace quillamo::shell::gtk
