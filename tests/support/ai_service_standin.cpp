/*
 * Runs an HTTP server that plays a token endpoint and a content endpoint from scripted replies.
 * Requests enter serve, which routes them by path to control, token or generate, or logs them and
 * answers 404. token checks the grant and remembers the access tokens it hands out; generate
 * accepts only those, so a client has to call token first. Both take replies from the queues that
 * add fills and send them through answer, which also plays delays, hangs and broken connections.
 * Handlers, public methods and stop share their state under one mutex.
 */
#include "ai_service_standin.hpp"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "ai_service_standin_jwt.hpp"
#include "ai_service_standin_reply.hpp"
#include "httplib_listen.hpp"

namespace quillamo::test_support {

namespace {

using json = nlohmann::json;

constexpr std::string_view jwt_bearer = "urn:ietf:params:oauth:grant-type:jwt-bearer";
constexpr std::string_view content_prefix = "/v1beta1/projects/";
constexpr std::string_view content_middle = "/locations/global/publishers/google/models/";
constexpr std::string_view content_suffix = ":generateContent";

// The value of one hex digit in either case, or -1 for any other character, which percent_decode
// uses to tell a real escape from a stray percent sign.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// %XX decoded; "+" as a blank only in form values.
std::string percent_decode(std::string_view text, bool form)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two hex digits after the sign. "%2F" gives 2 * 16 + 15 = 47, a slash,
        // while "%2" at the end or "%zz" is copied as it stands.
        if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else if (form && c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at "&" first and decodes afterwards, so an escaped "&" or "=" inside a value does not
// split it. When a name repeats, the last value wins; a name without "=" gets an empty value.
std::map<std::string, std::string> parse_form(std::string_view body)
{
    std::map<std::string, std::string> out;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const auto eq = pair.find('=');
        out[percent_decode(pair.substr(0, eq), true)] =
            eq == std::string_view::npos ? std::string()
                                         : percent_decode(pair.substr(eq + 1), true);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    }
    return out;
}

// The port in host byte order, or 0 for anything but IPv4.
std::uint16_t port_of(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    return 0;
}

// The descriptor of the connection that carries `req`: the socket whose local
// and peer ports are the request's. The server library does not expose it.
std::optional<int> connection_fd(const httplib::Request& req)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<int> found;
    while (const dirent* entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        struct stat info {};
        // Skips ".", ".." and descriptors that are not sockets, among them the one opendir itself
        // holds.
        if (entry->d_name[0] == '.' || ::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t local_size = sizeof local;
        socklen_t peer_size = sizeof peer;
        // Both ports must match because a client in the same process owns a socket with the same
        // pair swapped: with the server on 8080 and the client on 50000, only the server's end has
        // local 8080 and peer 50000. A listening socket has no peer, so getpeername rules it out.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) == 0 &&
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) == 0 &&
            port_of(local) == req.local_port && port_of(peer) == req.remote_port) {
            found = fd;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

struct ai_service_standin::impl {
    std::string pem;
    // Empty until start has read the key. token dereferences it unchecked, so it must be set
    // before the server listens.
    std::optional<assertion_verifier> verifier;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards stopping, queues, log, tokens, issued and listener. It is not recursive, so code that
    // holds it must not call next, record, pause or clear.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Replies not yet used, oldest first, under "token", a model name or "*".
    std::map<std::string, std::deque<standin_reply>> queues;
    json log = json::array();
    // The access tokens that generate accepts, both made up here and taken from scripted token
    // replies.
    std::set<std::string> tokens;
    unsigned issued = 0;
    std::function<void(const json&)> listener;

    std::string token_url() const { return "http://127.0.0.1:" + std::to_string(port) + "/token"; }

    // Parses the whole script before it touches the queues, so one bad reply leaves them
    // unchanged. Replies go behind those already queued under the same key.
    std::expected<void, std::string> add(const json& script)
    {
        if (!script.is_object()) {
            return std::unexpected(std::string("the script must be an object of reply lists"));
        }
        std::map<std::string, std::vector<standin_reply>> parsed;
        for (const auto& [key, list] : script.items()) {
            if (!list.is_array()) {
                return std::unexpected("\"" + key + "\" must be a list of replies");
            }
            for (const auto& spec : list) {
                auto one = parse_reply(spec);
                if (!one) {
                    return std::unexpected("\"" + key + "\": " + one.error());
                }
                parsed[key].push_back(std::move(*one));
            }
        }
        std::lock_guard lock(mutex);
        for (auto& [key, list] : parsed) {
            for (auto& one : list) {
                queues[key].push_back(std::move(one));
            }
        }
        return {};
    }

    // Takes the first reply from the first key, in the order given, whose queue is not empty. With
    // {model, "*"} the wildcard is used only once the model's own queue has run out.
    std::optional<standin_reply> next(std::initializer_list<std::string> keys)
    {
        std::lock_guard lock(mutex);
        for (const auto& key : keys) {
            auto it = queues.find(key);
            if (it != queues.end() && !it->second.empty()) {
                standin_reply out = std::move(it->second.front());
                it->second.pop_front();
                return out;
            }
        }
        return std::nullopt;
    }

    // Logs the request and then tells the listener. The token and content handlers call it before
    // they answer, so a request is in the log by the time its client sees the reply.
    void record(const httplib::Request& req, json jwt)
    {
        json headers = json::object();
        for (const auto& [name, value] : req.headers) {
            // The server library adds these entries itself; the client did not send them.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT") {
                continue;
            }
            std::string lower = name;
            for (char& c : lower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // A header sent more than once becomes one text: "a" and then "b" under the same name
            // are logged as "a, b".
            std::string joined =
                headers.contains(lower) ? headers[lower].get<std::string>() + ", " : "";
            headers[lower] = joined + value;
        }
        json entry = {{"method", req.method},
                      {"path", req.target},
                      {"headers", headers},
                      {"body", req.body},
                      {"jwt", std::move(jwt)}};
        // Keep the log printable whatever bytes the body held.
        entry = json::parse(dump_json(entry));
        std::function<void(const json&)> notify;
        {
            std::lock_guard lock(mutex);
            log.push_back(entry);
            // The listener is copied under the lock and called after it is released, so it may
            // call requests or add_replies without a deadlock.
            notify = listener;
        }
        if (notify) {
            notify(entry);
        }
    }

    // Waits `delay`, or until the server stops.
    void pause(std::chrono::milliseconds delay)
    {
        std::unique_lock lock(mutex);
        // The predicate covers both a spurious wake-up and a stop that came before the wait began;
        // in the latter case this returns at once.
        wake.wait_for(lock, delay, [this] { return stopping; });
    }

    // Waits until the client closes the connection or the server stops.
    void hang(const httplib::Request& req)
    {
        const auto fd = connection_fd(req);
        while (true) {
            {
                // The lock ends before the wait below, since pause takes the same mutex and other
                // requests need it meanwhile.
                std::lock_guard lock(mutex);
                if (stopping) {
                    return;
                }
            }
            if (fd) {
                pollfd p{*fd, POLLRDHUP, 0};
                // The 20 ms timeout bounds how long a stop goes unnoticed, because notify_all
                // cannot wake a poll. POLLRDHUP reports that the peer has closed its sending side.
                if (::poll(&p, 1, 20) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
                    return;
                }
            } else {
                pause(std::chrono::milliseconds(20));
            }
        }
    }

    // Plays one reply. The delay comes first, so it also applies to replies that then hang or
    // drop; those two end without the scripted status, headers or body.
    void answer(const httplib::Request& req, httplib::Response& res, const standin_reply& r)
    {
        if (r.delay.count() > 0) {
            pause(r.delay);
        }
        if (r.hang) {
            hang(req);
        }
        if (r.drop || r.hang) {
            // Shutting the socket down here makes the client see a closed connection instead of
            // the 500 set below. The descriptor itself stays open, as the server library still
            // owns and closes it.
            if (const auto fd = connection_fd(req)) {
                ::shutdown(*fd, SHUT_RDWR);
            }
            res.status = 500;
            return;
        }
        res.status = r.status;
        for (const auto& [name, value] : r.headers) {
            res.set_header(name, value);
        }
        if (!r.cut_body) {
            res.set_content(r.body, r.content_type);
            return;
        }
        // The provider runs after this method has returned and the reply may be gone, so the
        // lambda shares ownership of a copy.
        auto body = std::make_shared<std::string>(r.body);
        // The full size is announced but only half is written, so the client can tell that the
        // body was cut: of 5 bytes it is promised 5 and gets 2.
        res.set_content_provider(body->size(), r.content_type,
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     const std::size_t half = body->size() / 2;
                                     if (offset < half) {
                                         sink.write(body->data() + offset, half - offset);
                                     }
                                     return false; // closes the connection mid-body
                                 });
    }

    // Checks the grant, logs it with the verdict, and only then takes a scripted reply, so an
    // invalid grant does not use one up.
    void token(const httplib::Request& req, httplib::Response& res)
    {
        const auto form = parse_form(req.body);
        const auto grant = form.find("grant_type");
        const auto assertion = form.find("assertion");
        std::string problem;
        // Stays null in the log when the grant type is wrong or the assertion is absent, as
        // nothing was checked then.
        json jwt = nullptr;
        if (grant == form.end() || grant->second != jwt_bearer) {
            problem = "grant_type is not " + std::string(jwt_bearer);
        } else if (assertion == form.end()) {
            problem = "no assertion";
        } else {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            const auto verdict = verifier->check(assertion->second, token_url(), now);
            jwt = {
                {"valid", verdict.valid}, {"header", verdict.header}, {"claims", verdict.claims}};
            problem = verdict.problem;
        }
        record(req, jwt);
        if (!problem.empty()) {
            answer(req, res,
                   json_reply(400, {{"error", "invalid_grant"}, {"error_description", problem}}));
            return;
        }
        auto scripted = next({"token"});
        standin_reply out;
        if (scripted) {
            out = std::move(*scripted);
        } else {
            std::lock_guard lock(mutex);
            out = json_reply(200, {{"access_token", "tok-" + std::to_string(++issued)},
                                   {"expires_in", 3599},
                                   {"token_type", "Bearer"}});
        }
        // Scripted successes count as issued too, so a test can choose its own token text. The
        // token is stored before the answer goes out, since the client may use it at once.
        if (out.status >= 200 && out.status < 300) {
            const auto body = json::parse(out.body, nullptr, false);
            if (body.is_object() && body.contains("access_token") &&
                body["access_token"].is_string()) {
                std::lock_guard lock(mutex);
                tokens.insert(body["access_token"].get<std::string>());
            }
        }
        answer(req, res, out);
    }

    // Logs the request, then checks the bearer token before looking for a reply, so a 401 leaves
    // the queues as they were.
    void generate(const httplib::Request& req, httplib::Response& res, std::string_view path)
    {
        record(req, nullptr);
        // {p}/locations/global/publishers/google/models/{m}
        const std::string_view rest = path.substr(content_prefix.size());
        const auto middle = rest.find(content_middle);
        // What lies between the middle and the suffix: for project "p1" and model "m1" the rest
        // has 2 + 43 + 2 + 16 = 63 characters, and 63 - 2 - 43 - 16 leaves the 2 of "m1".
        const std::string_view raw_model =
            rest.substr(middle + content_middle.size(),
                        rest.size() - middle - content_middle.size() - content_suffix.size());
        // Queues are keyed by the decoded name, so scripts write the model name without escapes. A
        // "+" stays a plus here.
        const std::string model = percent_decode(raw_model, false);

        const std::string authorization = req.get_header_value("Authorization");
        bool known = false;
        if (authorization.starts_with("Bearer ")) {
            std::lock_guard lock(mutex);
            // 7 is the length of "Bearer " with its blank.
            known = tokens.contains(authorization.substr(7));
        }
        if (!known) {
            answer(
                req, res,
                json_reply(401, {{"error",
                                  {{"code", 401},
                                   {"message", "Request had invalid authentication credentials."},
                                   {"status", "UNAUTHENTICATED"}}}}));
            return;
        }
        if (auto scripted = next({model, "*"})) {
            answer(req, res, *scripted);
            return;
        }
        answer(req, res,
               json_reply(500, {{"error", {{"code", 500}, {"message", "no scripted reply"}}}}));
    }

    // Answers without calling record, so control requests stay out of the log they read and clear.
    void control(const httplib::Request& req, httplib::Response& res, std::string_view path)
    {
        if (req.method == "POST" && path == "/__control/replies") {
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // turned into a 400 like the errors from add.
            const auto script = json::parse(req.body, nullptr, false);
            auto added = script.is_discarded() ? std::expected<void, std::string>(std::unexpected(
                                                     std::string("the script is not JSON")))
                                               : add(script);
            if (!added) {
                res.status = 400;
                res.set_content(added.error() + "\n", "text/plain");
                return;
            }
        } else if (req.method == "GET" && path == "/__control/requests") {
            std::lock_guard lock(mutex);
            res.set_content(dump_json(log), "application/json");
            return;
        } else if (req.method == "POST" && path == "/__control/reset") {
            clear();
        } else {
            res.status = 404;
            return;
        }
        res.set_content("ok\n", "text/plain");
    }

    // Forgets the tokens too, so a client that still holds one gets 401 until it asks again, and
    // numbering restarts at tok-1. The listener stays.
    void clear()
    {
        std::lock_guard lock(mutex);
        queues.clear();
        log = json::array();
        tokens.clear();
        issued = 0;
    }

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        const std::string_view target = req.target;
        // Routes without the query string; the log keeps the target with it.
        const std::string_view path = target.substr(0, target.find('?'));
        if (path.starts_with("/__control/")) {
            control(req, res, path);
        } else if (req.method == "POST" && path == "/token") {
            token(req, res);
        } else if (req.method == "POST" && path.starts_with(content_prefix) &&
                   path.ends_with(content_suffix) &&
                   path.find(content_middle) != std::string_view::npos) {
            generate(req, res, path);
        } else {
            record(req, nullptr);
            res.status = 404;
            res.set_content(R"({"error":{"code":404,"message":"not found"}})", "application/json");
        }
    }
};

// Only stores the PEM text; start reads it and reports a bad key.
ai_service_standin::ai_service_standin(std::string public_key_pem)
    : m_impl(std::make_unique<impl>())
{
    m_impl->pem = std::move(public_key_pem);
}

// Stops the server while the state its handlers use still exists.
ai_service_standin::~ai_service_standin()
{
    stop();
}

std::expected<void, std::string> ai_service_standin::start(int port)
{
    auto verifier = assertion_verifier::from_pem(m_impl->pem);
    if (!verifier) {
        return std::unexpected(verifier.error());
    }
    m_impl->verifier = std::move(*verifier);
    // Captures this, so the object must outlive the server's threads.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        m_impl->serve(req, res);
    };
    m_impl->server.Get(R"(.*)", handler);
    m_impl->server.Post(R"(.*)", handler);
    auto bound = listen_on_thread(m_impl->server, port, m_impl->thread);
    if (!bound) {
        // port() gives -1 after a failed bind and 0 before start.
        m_impl->port = -1;
        return std::unexpected(bound.error());
    }
    m_impl->port = *bound;
    return {};
}

void ai_service_standin::stop()
{
    {
        std::lock_guard lock(m_impl->mutex);
        // Set under the mutex so that a handler about to wait cannot miss both the flag and the
        // notification. It comes before stop_listening to free handlers in pause or hang, and
        // nothing sets it back.
        m_impl->stopping = true;
    }
    m_impl->wake.notify_all();
    stop_listening(m_impl->server, m_impl->thread);
}

int ai_service_standin::port() const
{
    return m_impl->port;
}

std::string ai_service_standin::base_url() const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port);
}

std::string ai_service_standin::token_url() const
{
    return m_impl->token_url();
}

std::expected<void, std::string> ai_service_standin::add_replies(const nlohmann::json& script)
{
    return m_impl->add(script);
}

// Returns a copy, so later requests or a reset do not change what the caller holds.
nlohmann::json ai_service_standin::requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

void ai_service_standin::reset()
{
    m_impl->clear();
}

// Replaces the earlier listener; an empty function turns notification off. A request already being
// logged may still call the old one.
void ai_service_standin::on_request(std::function<void(const nlohmann::json&)> listener)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->listener = std::move(listener);
}

} // namespace quillamo::test_support
