#pragma once

// A browser transport on loopback with stand-in routes, and a raw HTTP
// client, for the transport's tests.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/browser/request_guard.hpp"
#include "shell/browser/serve_transport.hpp"
#include "shell/work_queue.hpp"

namespace quillamo::shell::browser::testing {

struct raw_answer {
    int status = 0;
    std::string head;
    std::string body;
    std::string header(std::string_view name) const;
};

// One TCP connection to the transport; a read gives up only after a minute of silence.
// `receive_buffer`, when given, is the socket's receive buffer in bytes.
class raw_client {
public:
    explicit raw_client(int port, int receive_buffer = 0);
    ~raw_client();
    raw_client(const raw_client&) = delete;
    raw_client& operator=(const raw_client&) = delete;

    // False once the server has closed the connection.
    bool send(std::string_view bytes);
    // One answer: its head, and its body when it has a Content-Length and
    // `with_body` (false for the answer to HEAD).
    std::optional<raw_answer> read_answer(bool with_body = true);
    // Waits for the next bytes of an open body.
    std::string read_some();
    // True when the server closes the connection before anything else arrives.
    bool closed_by_server();
    void close();

private:
    bool receive();

    int m_fd = -1;
    std::string m_buffer;
};

// How far this process's peak memory has risen above its size when the
// watch began, in MiB: what the code under test held, whatever earlier tests
// left behind.
class peak_watch {
public:
    peak_watch();
    double grown_mib() const;

private:
    long m_start_kib;
};

// One request on a fresh connection.
std::optional<raw_answer> ask(int port, std::string_view request);

// Descriptors this process holds open.
std::size_t open_descriptors();

class serve_fixture : public ::testing::Test {
protected:
    ~serve_fixture() override;

    // Starts the transport; the stand-in routes:
    // - commands: "wait" holds its answer until release_waiting(), any other
    //   name answers its own name as a JSON string;
    // - zeb: "/entry.bin" is `entry` (200), anything else 404; or `zeb` when given;
    // - asset: "/<asset token>/picture" is `asset_file`, streamed from its
    //   file; anything else 403;
    // - the page files: the program's own.
    void start(http_limits limits = {}, responder zeb = {});
    void release_waiting();
    std::size_t waiting_count();

    std::string ipc_post(std::string_view command, std::string_view body = "{}",
                         std::string_view extra_headers = "") const;
    std::string page_get(std::string_view target, std::string_view extra_headers = "") const;
    // The asset host's token, as the page is handed it.
    std::string asset_token() const;

    const std::string entry = std::string(100'000, 'z');
    std::filesystem::path asset_file;
    const std::string token = make_token();
    int port = 0;

    event_hub listeners;
    work_queue loop;
    event_stream streams;
    browser_shell host{std::unexpected(std::string("no data folder")), loop, listeners, streams};
    std::thread main_thread{[this] { loop.run(); }};
    std::mutex waiting_mutex;
    std::vector<bridge::reply> waiting;
    std::unique_ptr<serve_transport> transport;
};

} // namespace quillamo::shell::browser::testing
