/*
 * Runs an HTTP server whose routes all lead to one handler, which either records the request and
 * plays back a queued reply or, when enabled, obeys a control path. The reply queues and the
 * request log are shared between the server's threads and the test's own calls, so one mutex
 * guards both. Replies can be queued before or while the server runs.
 */
#include "scripted_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>

#include "httplib_listen.hpp"

namespace quillamo::test_support {

namespace {

bool same_name(std::string_view a, std::string_view b)
{
    // tolower() is undefined for negative values, which a plain char above 127 can be, hence the
    // casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Ignores case and answers the first match when a header is repeated.
std::optional<std::string> recorded_request::header(std::string_view name) const
{
    for (const auto& [k, v] : headers) {
        if (same_name(k, name)) {
            return v;
        }
    }
    return std::nullopt;
}

// Names are lowered so that a reader can look them up in one spelling. A repeated header keeps its
// last value here, unlike header(), which gives the first.
nlohmann::json recorded_request::to_json() const
{
    nlohmann::json h = nlohmann::json::object();
    for (const auto& [k, v] : headers) {
        std::string lower = k;
        std::ranges::transform(lower, lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        h[lower] = v;
    }
    return {{"method", method}, {"target", target}, {"headers", h}, {"body", body}};
}

// An absent member takes its default, but one of the wrong type throws, as does a header value
// that is not a string.
scripted_reply reply_from_json(const nlohmann::json& value)
{
    scripted_reply reply;
    reply.status = value.value("status", 200);
    reply.body = value.value("body", std::string());
    reply.delay = std::chrono::milliseconds(value.value("delayMs", 0));
    reply.cut_body = value.value("cutBody", false);
    if (const auto h = value.find("headers"); h != value.end() && h->is_object()) {
        for (const auto& [k, v] : h->items()) {
            reply.headers.emplace_back(k, v.get<std::string>());
        }
    }
    return reply;
}

struct scripted_server::impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, std::deque<scripted_reply>> replies;
    std::vector<recorded_request> log;

    // Takes the oldest reply for the method, then the oldest for "*", then the default. With A
    // queued for GET and B for "*", three GETs receive A, B and the default. Locks the mutex
    // itself, so the caller must not hold it.
    scripted_reply next_reply(const std::string& method)
    {
        std::lock_guard lock(mutex);
        for (const std::string& key : {method, std::string("*")}) {
            auto& queue = replies[key];
            if (!queue.empty()) {
                auto reply = std::move(queue.front());
                queue.pop_front();
                return reply;
            }
        }
        return scripted_reply{200, {{"Content-Type", "application/json"}}, "[]"};
    }

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        recorded_request entry{req.method, req.target, {}, req.body};
        for (const auto& [k, v] : req.headers) {
            // The server library adds these four to the headers itself; the client did not send
            // them.
            if (k != "REMOTE_ADDR" && k != "REMOTE_PORT" && k != "LOCAL_ADDR" &&
                k != "LOCAL_PORT") {
                entry.headers.emplace_back(k, v);
            }
        }
        {
            std::lock_guard lock(mutex);
            // Logged before the delay, so a request whose client gives up waiting is still
            // recorded.
            log.push_back(std::move(entry));
        }
        auto reply = next_reply(req.method);
        // Sleeps without the lock, so a slow reply does not hold up other requests or the test's
        // calls.
        std::this_thread::sleep_for(reply.delay);
        res.status = reply.status;
        std::string type = "text/plain";
        for (const auto& [k, v] : reply.headers) {
            // The type goes along with the body below instead of being set as a separate header.
            if (same_name(k, "content-type")) {
                type = v;
            } else {
                res.set_header(k, v);
            }
        }
        if (!reply.cut_body) {
            res.set_content(reply.body, type);
            return;
        }
        // The provider runs after this method has returned, so it shares ownership of the body.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        res.set_content_provider(body->size(), type,
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The full size is announced but half is sent: a 10-byte body
                                     // yields 5 bytes, then the call at offset 5 returns false and
                                     // the connection closes. For a 1-byte body, half is 0 and no
                                     // body byte is sent.
                                     const std::size_t half = body->size() / 2;
                                     if (offset >= half) {
                                         return false; // close mid-body
                                     }
                                     return sink.write(body->data() + offset, half - offset);
                                 });
    }

    // The path alone picks the action, whatever the method. These requests do not enter the log.
    void control(const httplib::Request& req, httplib::Response& res)
    {
        if (req.path == "/__control/replies") {
            // With exceptions off, malformed text gives a discarded value, which is not an object
            // and so gets the 400 too.
            const auto script = nlohmann::json::parse(req.body, nullptr, false);
            if (!script.is_object()) {
                res.status = 400;
                return;
            }
            // Held for the whole script, so no request is answered from a half-loaded one. New
            // replies go behind those already queued.
            std::lock_guard lock(mutex);
            for (const auto& [method, list] : script.items()) {
                for (const auto& r : list) {
                    replies[method].push_back(reply_from_json(r));
                }
            }
        } else if (req.path == "/__control/requests") {
            nlohmann::json out = nlohmann::json::array();
            std::lock_guard lock(mutex);
            for (const auto& r : log) {
                out.push_back(r.to_json());
            }
            res.set_content(out.dump(), "application/json");
        } else if (req.path == "/__control/reset") {
            std::lock_guard lock(mutex);
            replies.clear();
            log.clear();
        } else {
            res.status = 404;
        }
    }
};

scripted_server::scripted_server() : m_impl(std::make_unique<impl>()) {}

scripted_server::~scripted_server()
{
    // The members of impl are destroyed in reverse order, the log, queues and mutex before the
    // server, so serving has to end first.
    stop();
}

std::expected<void, std::string> scripted_server::start(int port, bool control)
{
    // Captures `this`, so the object must outlive the serving.
    auto handler = [this, control](const httplib::Request& req, httplib::Response& res) {
        if (control && req.path.starts_with("/__control/")) {
            m_impl->control(req, res);
        } else {
            m_impl->serve(req, res);
        }
    };
    auto& s = m_impl->server;
    s.Get(R"(/.*)", handler);
    s.Post(R"(/.*)", handler);
    s.Put(R"(/.*)", handler);
    s.Delete(R"(/.*)", handler);
    s.Patch(R"(/.*)", handler);
    s.Options(R"(/.*)", handler);
    auto bound = listen_on_thread(s, port, m_impl->thread);
    if (!bound) {
        m_port = -1;
        return std::unexpected(bound.error());
    }
    m_port = *bound;
    return {};
}

void scripted_server::stop()
{
    stop_listening(m_impl->server, m_impl->thread);
}

std::string scripted_server::base_url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void scripted_server::queue(const std::string& method, scripted_reply reply)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->replies[method].push_back(std::move(reply));
}

std::vector<recorded_request> scripted_server::requests() const
{
    // The caller gets a copy, which later requests do not change.
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

// The server keeps running, and a reply already taken from its queue is still sent.
void scripted_server::reset()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->replies.clear();
    m_impl->log.clear();
}

} // namespace quillamo::test_support
