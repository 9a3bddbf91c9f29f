/*
 * Serves files from one folder over loopback HTTP, and can spoil its answers on request. start()
 * routes GET requests to impl::serve() on httplib's threads; control paths branch off to
 * control(), and the others are logged, checked against the current faults and then answered from
 * disk. File bodies are streamed by a callback that runs after serve() has returned, so it owns or
 * copies what it needs. One mutex guards the faults, the log and the listener, which test threads
 * and server threads share.
 */
#include "content_server.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>

#include "httplib_listen.hpp"

namespace quillamo::test_support {

namespace fs = std::filesystem;

// Returns the first header whose name matches, ignoring ASCII case, or nullopt. The sizes are
// compared first because std::equal reads as many characters from `name` as `k` has.
std::optional<std::string> logged_request::header(std::string_view name) const
{
    for (const auto& [k, v] : headers) {
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values, which a plain char can hold,
                // hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return v;
        }
    }
    return std::nullopt;
}

// `root` is read without the mutex, so it must not change once the server has started.
struct content_server::impl {
    fs::path root;
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    fault_config faults;
    std::vector<logged_request> log;
    std::function<void(const logged_request&)> listener;

    // Returns a copy, so a request works with one consistent set of faults and holds no lock while
    // it sends.
    fault_config current_faults() const
    {
        std::lock_guard lock(mutex);
        return faults;
    }

    void record(const httplib::Request& req)
    {
        logged_request entry{req.method, req.path, {}};
        for (const auto& [k, v] : req.headers) {
            // httplib adds these four entries itself; the client did not send them.
            if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" ||
                k == "LOCAL_PORT") {
                continue;
            }
            entry.headers.emplace_back(k, v);
        }
        // The listener is copied under the lock but called outside it, so it may call requests()
        // or set_faults() without deadlock. serve() reads the faults after this, so a listener can
        // still change how the present request is answered.
        std::function<void(const logged_request&)> notify;
        {
            std::lock_guard lock(mutex);
            log.push_back(entry);
            notify = listener;
        }
        if (notify) {
            notify(entry);
        }
    }

    void control(const httplib::Request& req, httplib::Response& res)
    {
        // Only the faults are cleared; the log and the listener stay.
        if (req.path == "/__control/reset") {
            std::lock_guard lock(mutex);
            faults = {};
        } else if (req.path == "/__control/faults") {
            fault_config f;
            // Yields nullopt for an absent parameter and 0 for one that does not start with a
            // number. Trailing text is ignored, so "12x" gives 12.
            auto num = [&](const char* key) -> std::optional<std::uint64_t> {
                if (!req.has_param(key)) {
                    return std::nullopt;
                }
                const std::string v = req.get_param_value(key);
                std::uint64_t n = 0;
                std::from_chars(v.data(), v.data() + v.size(), n);
                return n;
            };
            // The set is built from defaults, so a parameter left out switches its fault off:
            // "?corrupt=1" also ends an earlier drop_after.
            f.drop_after = num("drop_after");
            f.status_416 = num("status_416").value_or(0) != 0;
            f.corrupt = num("corrupt").value_or(0) != 0;
            f.ignore_range = num("ignore_range").value_or(0) != 0;
            f.slow_chunk = std::chrono::milliseconds(num("slow_ms").value_or(0));
            f.status = static_cast<int>(num("status").value_or(0));
            f.endless = num("endless").value_or(0) != 0;
            std::lock_guard lock(mutex);
            faults = f;
        } else if (req.path == "/__control/log") {
            nlohmann::json out = nlohmann::json::array();
            std::lock_guard lock(mutex);
            for (const auto& r : log) {
                nlohmann::json headers = nlohmann::json::object();
                for (const auto& [k, v] : r.headers) {
                    // A header repeated with the same spelling keeps only its last value here,
                    // while requests() returns each of them.
                    headers[k] = v;
                }
                out.push_back({{"method", r.method}, {"path", r.path}, {"headers", headers}});
            }
            res.set_content(out.dump(), "application/json");
            return;
        } else {
            res.status = 404;
            return;
        }
        res.set_content("ok\n", "text/plain");
    }

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        // We answer ranges ourselves; keep httplib from applying them again.
        const_cast<httplib::Request&>(req).ranges.clear();
        // Control paths are handled before logging and faults, so they stay reachable under
        // status=500 or endless=1 and do not appear in the log.
        if (req.path.starts_with("/__control/")) {
            control(req, res);
            return;
        }
        record(req);
        const fault_config f = current_faults();
        if (f.status != 0) {
            res.status = f.status;
            res.set_content("", "text/plain");
            return;
        }
        if (f.endless) {
            // The shared pointer keeps the chunk alive after serve() returns. The provider never
            // marks the body as done, so it ends only when a write fails.
            auto chunk = std::make_shared<std::string>(64 * 1024, 'z');
            res.set_chunked_content_provider("application/octet-stream",
                                             [chunk](std::size_t, httplib::DataSink& sink) {
                                                 return sink.write(chunk->data(), chunk->size());
                                             });
            return;
        }
        // The leading slashes must go: joining `root` with an absolute path would discard `root`.
        // Names containing ".." are refused below, wherever the dots stand.
        std::string rel = req.path;
        while (!rel.empty() && rel.front() == '/') {
            rel.erase(0, 1);
        }
        if (rel.empty() || rel.find("..") != std::string::npos) {
            res.status = 404;
            return;
        }
        const fs::path file = root / rel;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const std::uint64_t size = fs::file_size(file, ec);
        const bool is_catalog = rel == "catalog.json";
        std::uint64_t start = 0;
        bool partial = false;
        if (req.has_header("Range") && !f.ignore_range) {
            const std::string range = req.get_header_value("Range");
            std::uint64_t n = 0;
            if (range.starts_with("bytes=")) {
                const char* b = range.data() + 6;
                std::from_chars(b, range.data() + range.size(), n);
            }
            if (f.status_416 || n >= size) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
                res.set_content("", "text/plain");
                return;
            }
            start = n;
            partial = true;
        }
        const std::uint64_t length = size - start;
        res.status = partial ? 206 : 200;
        res.set_header("Accept-Ranges", "bytes");
        if (partial) {
            res.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                                std::to_string(size - 1) + "/" +
                                                std::to_string(size));
        }
        const char* type = is_catalog ? "application/json" : "application/octet-stream";
        // Only an empty file gets here, since a range starting at or past the end was already
        // answered with 416.
        if (length == 0) {
            res.set_content("", type);
            return;
        }
        // Opened before the answer begins, so that a failure can still become a 500. The release
        // callback given to set_content_provider() closes the descriptor, whether or not the
        // transfer succeeded.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            res.status = 500;
            return;
        }
        const bool corrupt = f.corrupt && !is_catalog;
        const std::optional<std::uint64_t> drop = is_catalog ? std::nullopt : f.drop_after;
        // `drop` counts body bytes of this response, but the flipped byte has a fixed place in the
        // file. With 1000 bytes it is byte 500: a download resumed at 400 receives it, one resumed
        // at 600 does not.
        const std::uint64_t flip_at = size / 2; // absolute position of the corrupted byte
        auto buffer = std::make_shared<std::vector<char>>(64 * 1024);
        res.set_content_provider(
            static_cast<std::size_t>(length), type,
            [fd, start, corrupt, drop, flip_at, buffer,
             slow = f.slow_chunk](std::size_t offset, std::size_t want, httplib::DataSink& sink) {
                // The full length was already announced, so stopping here leaves the client with a
                // body cut short.
                if (drop && offset >= *drop) {
                    return false; // drop the connection
                }
                std::size_t n = std::min(want, buffer->size());
                if (drop) {
                    // Trims the last piece so the cut is exact: with drop_after 100000 the pieces
                    // are at most 65536 and then 34464 bytes.
                    n = std::min<std::size_t>(n, static_cast<std::size_t>(*drop - offset));
                }
                // `offset` counts from the start of the response, so `start` is added to get the
                // file position. A short read is fine, as only `got` bytes are sent and the next
                // call carries on from there.
                const ssize_t got =
                    ::pread(fd, buffer->data(), n, static_cast<off_t>(start + offset));
                if (got <= 0) {
                    return false;
                }
                const std::uint64_t abs = start + offset;
                if (corrupt && flip_at >= abs && flip_at < abs + static_cast<std::uint64_t>(got)) {
                    (*buffer)[flip_at - abs] ^= 0x5a;
                }
                // The pause comes before each piece and, unlike drop and corrupt, also slows
                // catalog.json.
                if (slow.count() > 0) {
                    std::this_thread::sleep_for(slow);
                }
                return sink.write(buffer->data(), static_cast<std::size_t>(got));
            },
            [fd](bool /*success*/) { ::close(fd); });
    }
};

content_server::content_server(fs::path root) : m_impl(std::make_unique<impl>())
{
    m_impl->root = std::move(root);
}

// The server thread must be joined before m_impl goes, because its handlers use it.
content_server::~content_server()
{
    stop();
}

// The handler is registered before listening begins, and requests can be sent as soon as this
// returns success. On failure port() becomes -1.
std::expected<void, std::string> content_server::start(int port)
{
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        m_impl->serve(req, res);
    };
    m_impl->server.Get(R"(/.*)", handler);
    auto bound = listen_on_thread(m_impl->server, port, m_impl->thread);
    if (!bound) {
        m_port = -1;
        return std::unexpected(bound.error());
    }
    m_port = *bound;
    return {};
}

void content_server::stop()
{
    stop_listening(m_impl->server, m_impl->thread);
}

// Meaningful only after a successful start(), which sets the port.
std::string content_server::base_url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// Applies from the next request that reads the faults; a response already under way keeps its own
// copy.
void content_server::set_faults(const fault_config& faults)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->faults = faults;
}

fault_config content_server::faults() const
{
    return m_impl->current_faults();
}

std::vector<logged_request> content_server::requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

void content_server::clear_log()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->log.clear();
}

// Replaces the earlier listener, and an empty function turns the calls off. A request in progress
// may still call the old one, so whatever it captures must outlive that call.
void content_server::on_request(std::function<void(const logged_request&)> listener)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->listener = std::move(listener);
}

} // namespace quillamo::test_support
