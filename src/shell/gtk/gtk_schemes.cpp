#include "shell/gtk/gtk_schemes.hpp"

#include <string>
#include <thread>

#include "shell/gtk/gtk_body_stream.hpp"
#include "shell/gtk/gtk_main_thread.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell::gtk {

namespace {

// The page's own origin. The asset scheme names it so that the page may read
// a profile picture's bytes (the certificate draws it from a data URL).
constexpr const char* app_origin = handshake::desktop_origin.data();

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

// The answer's body as a stream: a streamed body is read as the web view
// takes it, off the main thread.
GInputStream* body_stream(const content::response& answer, bool head)
{
    if (head) {
        return g_memory_input_stream_new();
    }
    if (answer.stream) {
        return body_input_stream(answer.stream);
    }
    GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
}

void finish(WebKitURISchemeRequest* request, const content::response& answer, bool head)
{
    GInputStream* stream = body_stream(answer, head);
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

void on_app_request(WebKitURISchemeRequest* request, gpointer data)
{
    const auto* routes = static_cast<const scheme_routes*>(data);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    const bool head = method != nullptr && std::string_view(method) == "HEAD";
    finish(request,
           respond_app_asset(routes->assets,
                             path_and_query(webkit_uri_scheme_request_get_uri(request)),
                             asset_encoding::identity, routes->access),
           head);
}

// The responder may wait for the packs lock: never on the main thread. Each
// request has a thread of its own, so long work (the first check of a long
// pack entry) is done there too and holds up no other answer.
// `allow_origin`, when given, is added as "Access-Control-Allow-Origin".
void answer_on_worker(WebKitURISchemeRequest* request, const responder& respond,
                      const char* allow_origin = nullptr)
{
    const char* raw_method = webkit_uri_scheme_request_get_http_method(request);
    std::string method = raw_method != nullptr ? raw_method : "GET";
    std::string target = path_and_query(webkit_uri_scheme_request_get_uri(request));
    g_object_ref(request);
    std::thread([request, &respond, allow_origin, method = std::move(method),
                 target = std::move(target)] {
        auto answer = respond(method, target);
        if (answer.long_work) {
            answer = answer.long_work();
        }
        if (allow_origin != nullptr) {
            answer.headers.emplace_back("Access-Control-Allow-Origin", allow_origin);
        }
        invoke_on_main([request, answer = std::move(answer), head = method == "HEAD"] {
            finish(request, answer, head);
            g_object_unref(request);
        });
    }).detach();
}

void on_zeb_request(WebKitURISchemeRequest* request, gpointer data)
{
    answer_on_worker(request, static_cast<const scheme_routes*>(data)->zeb);
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data)
{
    answer_on_worker(request, static_cast<const scheme_routes*>(data)->asset, app_origin);
}

} // namespace

void register_schemes(WebKitWebContext* context, const scheme_routes& routes)
{
    auto* data = const_cast<scheme_routes*>(&routes);
    webkit_web_context_register_uri_scheme(context, "app", on_app_request, data, nullptr);
    webkit_web_context_register_uri_scheme(context, "zeb", on_zeb_request, data, nullptr);
    webkit_web_context_register_uri_scheme(context, "asset", on_asset_request, data, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const char* scheme : {"app", "zeb", "asset"}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    }
    for (const char* scheme : {"zeb", "asset"}) {
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    }
}

} // namespace quillamo::shell::gtk
