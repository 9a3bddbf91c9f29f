#include "shell/browser/serve_transport.hpp"

#include <algorithm>
#include <cctype>
#include <future>
#include <utility>

#include <fmt/format.h>
#include <httplib.h>

#include "shell/browser/request_guard.hpp"

namespace quillamo::shell::browser {

namespace {

constexpr auto keepalive_interval = std::chrono::seconds(15);
constexpr int worker_threads = 32;

void refuse(httplib::Response& res, int status, std::string_view message)
{
    res.status = status;
    res.set_content(std::string(message), "text/plain; charset=utf-8");
}

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void answer_with(httplib::Response& res, const content::response& answer)
{
    res.status = answer.status;
    std::string mime = answer.mime;
    for (const auto& [name, value] : answer.headers) {
        if (same_name(name, "Content-Type")) {
            mime = value;
        } else if (!same_name(name, "Content-Length")) {
            res.set_header(name, value);
        }
    }
    if (!res.has_header("Content-Encoding")) {
        res.set_content(answer.body, mime);
        return;
    }
    // Already encoded: a sized provider keeps the server from compressing it again.
    auto body = std::make_shared<std::string>(answer.body);
    res.set_content_provider(
        body->size(), mime,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        });
}

// The command name from "/<percent-encoded name>".
std::string command_name(const httplib::Request& req)
{
    std::string_view path = req.path;
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    return std::string(path);
}

} // namespace

struct serve_transport::impl {
    browser_shell& host;
    event_stream& streams;
    serve_routes routes;
    std::string token;
    httplib::Server server;
    int port = 0;

    void handle(const httplib::Request& req, httplib::Response& res);
    void handle_ipc(const httplib::Request& req, httplib::Response& res);
    void handle_events(httplib::Response& res);
    void handle_test_seam(const std::string& name, const bridge::payload& args,
                          httplib::Response& res);
    bridge::reply::outcome invoke(std::string name, bridge::payload args);
};

bridge::reply::outcome serve_transport::impl::invoke(std::string name, bridge::payload args)
{
    auto done = std::make_shared<std::promise<bridge::reply::outcome>>();
    auto answered = done->get_future();
    bridge::reply answer(
        [done](bridge::reply::outcome result) { done->set_value(std::move(result)); });
    // Commands run on the main thread, as in the desktop shell; this HTTP
    // worker waits for the answer.
    auto shared = std::make_shared<bridge::reply>(std::move(answer));
    host.post_to_main([this, name = std::move(name), args = std::move(args), shared]() mutable {
        routes.router.invoke(std::move(name), std::move(args), std::move(*shared));
    });
    shared.reset();
    return answered.get();
}

void serve_transport::impl::handle_ipc(const httplib::Request& req, httplib::Response& res)
{
    res.set_header("Access-Control-Allow-Origin", std::string(app_origin));
    res.set_header("Vary", "Origin");
    res.set_header("Cache-Control", "no-store");
    if (!token_matches(req.get_param_value("token"), token)) {
        return refuse(res, 403, "missing or wrong token");
    }
    const std::string name = command_name(req);
    if (req.method == "GET" && name == "__events") {
        return handle_events(res);
    }
    if (req.method != "POST") {
        return refuse(res, 405, "IPC takes POST");
    }
    bridge::payload args = nlohmann::json::object();
    if (req.get_header_value("Content-Type") == "application/octet-stream") {
        args = std::vector<std::uint8_t>(req.body.begin(), req.body.end());
    } else if (!req.body.empty()) {
        auto parsed = nlohmann::json::parse(req.body, nullptr, false);
        if (parsed.is_discarded()) {
            return refuse(res, 400, "the body is not JSON");
        }
        args = std::move(parsed);
    }
    if (name.starts_with("__test/")) {
        return handle_test_seam(name, args, res);
    }
    auto outcome = invoke(name, std::move(args));
    if (outcome.ok) {
        res.set_content(outcome.text, "application/json");
    } else {
        refuse(res, 400, outcome.text);
    }
}

// Seams for end-to-end tests; they exist only in this transport.
void serve_transport::impl::handle_test_seam(const std::string& name, const bridge::payload& args,
                                             httplib::Response& res)
{
    const auto* json = std::get_if<nlohmann::json>(&args);
    if (json != nullptr && name == "__test/dialog-answer") {
        host.queue_dialog_answer(*json);
    } else if (json != nullptr && json->is_object() && name == "__test/emit" &&
               json->contains("event") && (*json)["event"].is_string()) {
        host.emit((*json)["event"].get<std::string>(), json->value("payload", nlohmann::json()));
    } else {
        return refuse(res, 400, "unknown test seam or arguments");
    }
    res.set_content("null", "application/json");
}

void serve_transport::impl::handle_events(httplib::Response& res)
{
    auto who = streams.subscribe();
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, who](std::size_t, httplib::DataSink& sink) {
            if (who->closed) {
                return false;
            }
            auto message = streams.next(*who, keepalive_interval);
            const std::string chunk =
                message ? "data: " + *message + "\n\n" : std::string(": keepalive\n\n");
            return sink.write(chunk.data(), chunk.size());
        },
        [this, who](bool) { streams.unsubscribe(who); });
}

void serve_transport::impl::handle(const httplib::Request& req, httplib::Response& res)
{
    const auto which = site_of_host(req.get_header_value("Host"), port);
    if (!which) {
        return refuse(res, 403, "unknown host");
    }
    const std::string origin = req.get_header_value("Origin");
    if (!origin_allowed(req.has_header("Origin") ? std::optional<std::string_view>(origin)
                                                 : std::nullopt,
                        *which == site::ipc)) {
        return refuse(res, 403, "origin refused");
    }
    switch (*which) {
    case site::ipc:
        return handle_ipc(req, res);
    case site::app: {
        if (req.method != "GET" && req.method != "HEAD") {
            return refuse(res, 405, "method not allowed");
        }
        // The page is rewritten below; every other file goes out as stored
        // when the browser takes Brotli, sparing the server a recompression.
        const bool is_page = req.path == "/" || req.path == page_path;
        const bool brotli =
            !is_page && req.get_header_value("Accept-Encoding").find("br") != std::string::npos;
        auto answer = respond_app_asset(routes.assets, req.path,
                                        brotli ? asset_encoding::brotli : asset_encoding::identity);
        if (answer.status == 200 && is_page) {
            answer.body = inject_into_page(std::move(answer.body), token);
        }
        return answer_with(res, answer);
    }
    case site::zeb:
        return answer_with(res, routes.zeb(req.method, req.target));
    case site::asset:
        answer_with(res, routes.asset(req.method, req.target));
        res.set_header("Access-Control-Allow-Origin", std::string(app_origin));
        return;
    }
}

serve_transport::serve_transport(browser_shell& host, event_stream& streams, serve_routes routes,
                                 std::string token)
    : m_impl(new impl{host, streams, std::move(routes), std::move(token), {}, 0})
{
    m_impl->server.new_task_queue = [] { return new httplib::ThreadPool(worker_threads); };
    // Headers and body leave as separate writes: without this, Nagle's algorithm
    // holds the body back until the peer's delayed acknowledgement (about 40 ms).
    m_impl->server.set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        m_impl->handle(req, res);
    };
    m_impl->server.Get(".*", handler);
    m_impl->server.Post(".*", handler);
    m_impl->server.Options(".*", handler);
}

serve_transport::~serve_transport() = default;

std::expected<int, std::string> serve_transport::bind(int port)
{
    if (port == 0) {
        m_impl->port = m_impl->server.bind_to_any_port("127.0.0.1");
    } else if (m_impl->server.bind_to_port("127.0.0.1", port)) {
        m_impl->port = port;
    } else {
        m_impl->port = -1;
    }
    if (m_impl->port <= 0) {
        return std::unexpected(fmt::format("cannot listen on 127.0.0.1:{}", port));
    }
    return m_impl->port;
}

void serve_transport::run()
{
    m_impl->server.listen_after_bind();
}

void serve_transport::stop()
{
    m_impl->streams.close_all();
    m_impl->server.stop();
}

} // namespace quillamo::shell::browser
