/*
 * Drives a real serve_transport over loopback with hand-written HTTP/1.1, so tests see the exact
 * bytes on the wire. start wires stub routes and binds a port, the request builders format the
 * bytes, and raw_client sends them and cuts answers out of one buffer that carries leftovers from
 * read to read. A command named "wait" is parked under a mutex until release_waiting resolves it.
 * start has to run before anything that uses port.
 */
#include "shell/browser/testing/serve_fixture.hpp"

#include "bench_measure.hpp"
#include "content/file_stream.hpp"

#include <cerrno>
#include <filesystem>

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillamo::shell::browser::testing {

// The leading CRLF keeps the name from matching the tail of a longer one. In "HTTP/1.1 200
// OK\r\nContent-Length: 5\r\n" the key is found at 15 and is 18 long, so the value starts at 33
// and is "5". Case must match, and an absent field gives the same empty string as an empty one.
std::string raw_answer::header(std::string_view name) const
{
    const std::string key = fmt::format("\r\n{}: ", name);
    const auto at = head.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + key.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

// A receive_buffer of 0 or less keeps the system's default size. A failed connect is recorded as a
// test failure but does not end construction.
raw_client::raw_client(int port, int receive_buffer)
    : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    if (receive_buffer > 0) {
        // Before connecting: the window offered to the server follows it.
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    // Only a guard against a transport that hangs: under the sanitizers on a
    // busy machine, an answer behind a flood can take longer than 5 s.
    const timeval patience{60, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

raw_client::~raw_client()
{
    close();
}

// The -1 makes a second call harmless: without it the destructor could close a descriptor number
// that had since been reused.
void raw_client::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// The kernel may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL turns a
// write to a closed peer into a false result; otherwise SIGPIPE would end the test process.
bool raw_client::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// End of stream, an error and the receive timeout all give false; callers cannot tell them apart.
bool raw_client::receive()
{
    char chunk[16 * 1024];
    const auto got = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (got <= 0) {
        return false;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

// Hands over buffered bytes first and touches the socket only when there are none. An empty result
// means the stream ended, failed or timed out.
std::string raw_client::read_some()
{
    if (m_buffer.empty()) {
        receive();
    }
    return std::exchange(m_buffer, {});
}

// Bytes past this answer stay buffered for the next one on the same connection. With with_body
// false the body stays there too, for read_some to collect.
std::optional<raw_answer> raw_client::read_answer(bool with_body)
{
    std::size_t head_end = 0;
    while ((head_end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!receive()) {
            return std::nullopt;
        }
    }
    raw_answer answer;
    // One CRLF of the four closing bytes is kept, so that header() finds the end of the last
    // field; the erase drops all four.
    answer.head = m_buffer.substr(0, head_end + 2);
    m_buffer.erase(0, head_end + 4);
    // "HTTP/1.1 " is nine characters, so the code sits at 9 to 11.
    if (answer.head.size() > 12) {
        answer.status = std::stoi(answer.head.substr(9, 3));
    }
    const auto length = answer.header("Content-Length");
    if (length.empty() || !with_body) {
        return answer;
    }
    const auto size = std::stoul(length);
    while (m_buffer.size() < size) {
        if (!receive()) {
            return std::nullopt;
        }
    }
    answer.body = m_buffer.substr(0, size);
    m_buffer.erase(0, size);
    return answer;
}

// Waits for the server's next move. Unread buffered bytes answer false at once, and so does a
// timeout, whose errno is not ECONNRESET.
bool raw_client::closed_by_server()
{
    char byte = 0;
    if (!m_buffer.empty()) {
        return false;
    }
    // A reset counts: the server closed with bytes of ours still unread.
    const auto got = ::recv(m_fd, &byte, 1, 0);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

// The starting size is read in the initializer, before the peak is reset, so grown_mib compares
// the later peak with it: 30720 KiB against 20480 is 10 MiB.
peak_watch::peak_watch() : m_start_kib(test_support::status_kib("VmRSS:"))
{
    test_support::reset_peak_rss();
}

double peak_watch::grown_mib() const
{
    return static_cast<double>(test_support::status_kib("VmHWM:") - m_start_kib) / 1024;
}

std::optional<raw_answer> ask(int port, std::string_view request)
{
    raw_client client(port);
    client.send(request);
    return client.read_answer();
}

// The count includes the descriptor that lists the directory, so compare counts with each other.
std::size_t open_descriptors()
{
    const auto listed = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(listed), end(listed)));
}

// The loop is told to stop before the join, which would otherwise wait for a thread that has no
// reason to end.
serve_fixture::~serve_fixture()
{
    if (transport) {
        transport->stop();
    }
    loop.stop();
    main_thread.join();
}

// An empty zeb selects the stub that serves entry at /entry.bin. The routes capture this, so the
// fixture must outlive the transport's use of them.
void serve_fixture::start(http_limits limits, responder zeb)
{
    serve_routes routes{
        [this](std::string name, bridge::payload, bridge::reply answer) {
            if (name == "wait") {
                std::lock_guard lock(waiting_mutex);
                waiting.push_back(std::move(answer));
                return;
            }
            answer.resolve(name);
        },
        zeb ? std::move(zeb)
            : [this](std::string_view, std::string_view path) {
                  if (path == "/entry.bin") {
                      return content::response{200, "application/octet-stream", {}, entry};
                  }
                  return content::response{};
              },
        [this](std::string_view, std::string_view path) {
            auto file = path == "/picture" ? open_regular_file(asset_file, O_RDONLY)
                                           : std::unexpected(std::string("refused"));
            if (!file) {
                return content::response{403, "", {}, ""};
            }
            const auto size = std::filesystem::file_size(asset_file);
            return content::response{
                200,
                "image/png",
                {},
                "",
                std::make_shared<content::file_stream>(std::move(*file), size)};
        },
        embedded_assets()};
    transport = std::make_unique<serve_transport>(host, streams, std::move(routes), token, limits);
    auto bound = transport->start(0);
    ASSERT_TRUE(bound.has_value()) << bound.error();
    port = *bound;
}

// The replies are swapped out under the lock and resolved outside it, so resolving one never holds
// up a command being parked.
void serve_fixture::release_waiting()
{
    std::vector<bridge::reply> answers;
    {
        std::lock_guard lock(waiting_mutex);
        answers.swap(waiting);
    }
    for (auto& answer : answers) {
        answer.resolve("released");
    }
}

std::size_t serve_fixture::waiting_count()
{
    std::lock_guard lock(waiting_mutex);
    return waiting.size();
}

// extra_headers goes in verbatim, so each header in it must end with CRLF; the same holds for
// page_get.
std::string serve_fixture::ipc_post(std::string_view command, std::string_view body,
                                    std::string_view extra_headers) const
{
    return fmt::format("POST /{}?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                       "Origin: http://app.localhost\r\n{}Content-Length: {}\r\n\r\n{}",
                       command, token, extra_headers, body.size(), body);
}

std::string serve_fixture::page_get(std::string_view target, std::string_view extra_headers) const
{
    return fmt::format("GET {} HTTP/1.1\r\nHost: app.localhost\r\n{}\r\n", target, extra_headers);
}

std::string serve_fixture::asset_token() const
{
    const auto page = ask(port, page_get("/", fmt::format("Cookie: quillamo_token={}\r\n", token)));
    const std::string tag = "<meta name=\"quillamo-asset-token\" content=\"";
    const auto at = page ? page->body.find(tag) : std::string::npos;
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + tag.size();
    return page->body.substr(start, page->body.find('"', start) - start);
}

} // namespace quillamo::shell::browser::testing
