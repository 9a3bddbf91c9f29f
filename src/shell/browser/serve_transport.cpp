/*
 * Answers HTTP requests for four sites, told apart by the Host header: IPC commands, the app's
 * page and files, pack content and pictures. The server's callbacks lead to check, which refuses a
 * request or lets it through, and to serve, which hands it to its site. Commands run on the host's
 * main thread and content work on a pool, so an answer often comes after serve has returned,
 * through the http_reply it was given. The run's token opens the commands and the page, while a
 * separate asset token, written into the page, opens only the pictures.
 */
#include "shell/browser/serve_transport.hpp"

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "bridge/page_json.hpp"
#include "shell/browser/request_guard.hpp"
#include "shell/pack_answers.hpp"

namespace quillamo::shell::browser {

namespace {

// A Content-Type among the content's own headers wins over its mime, so that the answer does not
// carry two; an empty mime adds none. Each name is compared before it is moved from.
http_answer from_content(content::response answer)
{
    http_answer out{answer.status, {}, std::move(answer.body), false, std::move(answer.stream)};
    bool typed = false;
    for (auto& [name, value] : answer.headers) {
        typed = typed || same_field_name(name, "Content-Type");
        out.headers.emplace_back(std::move(name), std::move(value));
    }
    if (!typed && !answer.mime.empty()) {
        out.headers.emplace_back("Content-Type", std::move(answer.mime));
    }
    return out;
}

// Every IPC answer, refusals included: readable by the page, never cached.
http_answer ipc_answer(http_answer answer)
{
    answer.headers.emplace_back("Access-Control-Allow-Origin", std::string(app_origin));
    answer.headers.emplace_back("Vary", "Origin");
    answer.headers.emplace_back("Cache-Control", "no-store");
    return answer;
}

// A missing Host is looked up as an empty one. The port is passed along because it can be part of
// the Host value.
std::optional<site> site_of(const http_request& request, int port)
{
    return site_of_host(request.header("Host").value_or(""), port);
}

} // namespace

// Members are destroyed in reverse order: the server goes first, then the pool, while the routes
// and tokens that pool work reads still exist. Keep them declared above the pool.
struct serve_transport::impl {
    browser_shell& host;
    serve_routes routes;
    std::string token;
    // Fetches profile pictures and nothing else.
    const std::string asset_token = make_token();
    // start stores this while the server's callbacks may read it, which the atomic makes well
    // defined.
    std::atomic<int> port = 0;
    work_pool pool{content_threads};
    http_server server;

    impl(browser_shell& h, event_stream& streams, serve_routes r, std::string t, http_limits limits)
        : host(h), routes(std::move(r)), token(std::move(t)),
          server({[this](const http_request& request) { return check(request); },
                  [this](const http_request& request) {
                      // Past the check, these carried the run's token.
                      const auto which = site_of(request, port);
                      // Pack requests pass the check without a token, and picture requests with
                      // the asset token, so neither counts here.
                      return which == site::ipc || which == site::app;
                  },
                  [this](http_request request, http_reply reply) {
                      serve(std::move(request), std::move(reply));
                  }},
                 streams, limits)
    {
    }

    std::optional<http_answer> check(const http_request& request) const;
    void serve(http_request request, http_reply reply);
    void post_content(http_reply reply, std::function<http_answer()> work);
    void post_pack_content(http_reply reply, std::function<content::response()> work);
    void serve_app(const http_request& request, http_reply reply);
    void serve_ipc(http_request request, const http_reply& reply);
#ifdef QUILLAMO_TEST_SEAMS
    static bool test_seams_enabled();
    void serve_test_seam(const std::string& name, bridge::payload args, const http_reply& reply);
#endif
};

// An empty result lets the request through. The order decides which refusal is seen: a request to
// the app site with a body and no token gets 413, not 403. Pack requests pass once their host,
// origin and lack of a body are accepted.
std::optional<http_answer> serve_transport::impl::check(const http_request& request) const
{
    const auto which = site_of(request, port);
    if (!which) {
        return text_answer(403, "unknown host");
    }
    if (!origin_allowed(request.header("Origin"), *which == site::ipc)) {
        return text_answer(403, "origin refused");
    }
    // Only commands take a body; elsewhere one is refused before it is read.
    if (*which != site::ipc && request.carries_body()) {
        return text_answer(413, "this host takes no request body");
    }
    const auto refused = text_answer(403, "missing or wrong token");
    // This refusal goes through ipc_answer so that the page's script can read it across origins.
    if (*which == site::ipc && !token_matches(request.query_value("token").value_or(""), token)) {
        return ipc_answer(refused);
    }
    if (*which == site::asset && !asset_path_behind_token(request.path, asset_token)) {
        return refused;
    }
    if (*which == site::app) {
        // The printed URL carries the token; afterwards the cookie it set does.
        const auto given = request.query_value("token");
        // A token in the query takes precedence over the cookie: a wrong one is refused even when
        // the cookie is right.
        if (!token_matches(given ? *given : request.cookie(token_cookie).value_or(""), token)) {
            return refused;
        }
    }
    return std::nullopt;
}

// The site is dereferenced without a test, which relies on check having refused unknown hosts.
// Work for the pool takes the request by move, since it runs after this call has returned.
void serve_transport::impl::serve(http_request request, http_reply reply)
{
    switch (*site_of(request, port)) {
    case site::ipc:
        return serve_ipc(std::move(request), reply);
    case site::app:
        return serve_app(request, std::move(reply));
    case site::zeb:
        return post_pack_content(std::move(reply), [this, request = std::move(request)] {
            return routes.zeb(request.method, request.path);
        });
    case site::asset:
        return post_content(std::move(reply), [this, request = std::move(request)] {
            // check only tested the path; here the part behind the token is taken out again for
            // the route.
            const auto path = asset_path_behind_token(request.path, asset_token).value_or("");
            auto answer = from_content(routes.asset(request.method, path));
            answer.headers.emplace_back("Access-Control-Allow-Origin", std::string(app_origin));
            return answer;
        });
    }
}

// Reads and digests run on the pool; a connection let go meanwhile is
// skipped, so a flood of requests costs little more than their count. Page
// files and pictures go only to requests that carry a token, the page's own,
// and run first.
void serve_transport::impl::post_content(http_reply reply, std::function<http_answer()> work)
{
    // The pending test is made when the work's turn comes, not when it is queued, since the client
    // may leave in between.
    pool.post([reply = std::move(reply), work = std::move(work)] {
        if (reply.pending()) {
            reply.send(work());
        }
    });
}

// Pack content asks for no token: see post_pack_answer.
void serve_transport::impl::post_pack_content(http_reply reply,
                                              std::function<content::response()> work)
{
    // Both callbacks hold a copy of the reply: one tells whether an answer is still wanted, the
    // other converts and sends it.
    post_pack_answer(
        pool, std::move(work), [reply] { return reply.pending(); },
        [reply](content::response answer) { reply.send(from_content(std::move(answer))); });
}

void serve_transport::impl::serve_app(const http_request& request, http_reply reply)
{
    if (request.method != "GET" && request.method != "HEAD") {
        return reply.send(text_answer(405, "method not allowed"));
    }
    // check has already matched this token. The redirect moves it from the address into a cookie,
    // which admits the follow-up request, so it does not linger in the address bar. no-store keeps
    // the Set-Cookie answer out of caches.
    if (request.query_value("token")) {
        http_answer to_page{303, {}, {}, false};
        to_page.headers = {{"Location", location_without_token(request.path, request.query)},
                           {"Set-Cookie", token_cookie_header(token)},
                           {"Cache-Control", "no-store"}};
        return reply.send(std::move(to_page));
    }
    // The page is rewritten below; every other file goes out as stored when
    // the browser takes Brotli, sparing a decompression.
    const bool is_page = request.path == "/" || request.path == page_path;
    const bool brotli = !is_page && request.header("Accept-Encoding").value_or("").find("br") !=
                                        std::string_view::npos;
    // The path is copied because request belongs to serve's caller frame, which is gone by the
    // time the pool runs this.
    post_content(std::move(reply), [this, path = request.path, is_page, brotli] {
        auto answer = respond_app_asset(routes.assets, path,
                                        brotli ? asset_encoding::brotli : asset_encoding::identity,
                                        {.access = routes.access, .double_click_ms = std::nullopt});
        // Injection edits text, which is why the page was asked for unencoded. Answers other than
        // 200 go out unchanged.
        if (answer.status == 200 && is_page) {
            answer.body = inject_into_page(std::move(answer.body), token, asset_token);
        }
        return from_content(std::move(answer));
    });
}

// Takes the command's name from the path and its arguments from the body, then answers through
// ipc_answer on every path, so that the page can read errors as well as results.
void serve_transport::impl::serve_ipc(http_request request, const http_reply& reply)
{
    std::string_view path = request.path;
    // Slashes are stripped before decoding, so "/echo" gives "echo", while "/%2Fx" gives "/x" with
    // its encoded slash kept.
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    std::string name = percent_decoded(path);
    // This answer has no body of its own, and its last field is true, unlike in the other answers
    // spelled out here, because events follow on the open connection.
    if (request.method == "GET" && name == handshake::events_path) {
        http_answer stream{200, {{"Content-Type", "text/event-stream"}}, {}, true};
        return reply.send(ipc_answer(std::move(stream)));
    }
    if (request.method != "POST") {
        return reply.send(ipc_answer(text_answer(405, "IPC takes POST")));
    }
    // An empty body stands for an empty JSON object. Bytes are passed raw only when Content-Type
    // is exactly application/octet-stream; everything else is parsed as JSON, whatever type it
    // claims.
    bridge::payload args = nlohmann::json::object();
    if (request.header("Content-Type") == "application/octet-stream") {
        args = std::vector<std::uint8_t>(request.body.begin(), request.body.end());
    } else if (!request.body.empty()) {
        auto parsed = bridge::read_page_json(request.body);
        if (!parsed) {
            // Parsing comes before the post to the main thread, so malformed JSON never reaches a
            // command.
            return reply.send(ipc_answer(text_answer(400, parsed.error())));
        }
        args = std::move(*parsed);
    }
#ifdef QUILLAMO_TEST_SEAMS
    if (name.starts_with("__test/")) {
        // When the seams are built in but not asked for, their names get 404 here rather than
        // going on to the routes.
        if (!test_seams_enabled()) {
            return reply.send(ipc_answer(text_answer(404, "not found")));
        }
        return serve_test_seam(name, std::move(args), reply);
    }
#endif
    // Commands run on the main thread, as in the desktop shell; the
    // connection waits aside until the answer comes, from whichever thread.
    host.post_to_main([this, name = std::move(name), args = std::move(args), reply]() mutable {
        // The task holds this as a plain pointer, so the transport must outlive whatever it has
        // posted. The reply is copied into the callback, which may run long after the task has
        // ended. A failed command gives 400 with its error as text.
        routes.invoke(
            std::move(name), std::move(args), bridge::reply([reply](bridge::reply::outcome result) {
                reply.send(ipc_answer(result.ok
                                          ? http_answer{200,
                                                        {{"Content-Type", "application/json"}},
                                                        std::move(result.text),
                                                        false}
                                          : text_answer(400, result.text)));
            }));
    });
}

#ifdef QUILLAMO_TEST_SEAMS
// Seams for end-to-end tests: only in this transport, only in development
// builds, and only when the harness asks for them.
bool serve_transport::impl::test_seams_enabled()
{
    const char* asked = std::getenv("QUILLAMO_TEST_SEAMS");
    return asked != nullptr && std::string_view(asked) == "1";
}

// Handles its two commands on the calling thread, not through post_to_main. Raw bytes leave json
// null and so end in the 400.
void serve_transport::impl::serve_test_seam(const std::string& name, bridge::payload args,
                                            const http_reply& reply)
{
    auto* json = std::get_if<nlohmann::json>(&args);
    // The order matters: contains is asked only of an object, and the index is used only for a key
    // that exists, since indexing a missing key would insert it.
    const bool is_emit = json != nullptr && json->is_object() && name == "__test/emit" &&
                         json->contains("event") && (*json)["event"].is_string();
    if (json != nullptr && name == "__test/dialog-answer") {
        host.queue_dialog_answer(std::move(*json));
    } else if (is_emit) {
        // payload is optional, and without it the event carries null. Moving it out leaves the
        // event name, a separate member, intact.
        const auto payload = json->find("payload");
        host.emit((*json)["event"].get<std::string>(),
                  payload != json->end() ? nlohmann::ordered_json(std::move(*payload))
                                         : nlohmann::ordered_json());
    } else {
        return reply.send(ipc_answer(text_answer(400, "unknown test seam or arguments")));
    }
    // Neither seam has a result, so the body is the JSON text null, which a caller can parse like
    // any command's answer.
    reply.send(ipc_answer({200, {{"Content-Type", "application/json"}}, "null", false}));
}
#endif

serve_transport::serve_transport(browser_shell& host, event_stream& streams, serve_routes routes,
                                 std::string token, http_limits limits)
    : m_impl(std::make_unique<impl>(host, streams, std::move(routes), std::move(token), limits))
{
}

serve_transport::~serve_transport() = default;

// The port actually bound is kept, not the one asked for, because port 0 lets the system choose
// and Host values are judged against the real one. On failure the stored port is unchanged and the
// error is passed on.
std::expected<int, std::string> serve_transport::start(int port)
{
    auto bound = m_impl->server.start(port);
    if (bound) {
        m_impl->port = *bound;
    }
    return bound;
}

// Stops only the server. The pool lasts until destruction, and work already posted to the main
// thread is not withdrawn.
void serve_transport::stop()
{
    m_impl->server.stop();
}

} // namespace quillamo::shell::browser
