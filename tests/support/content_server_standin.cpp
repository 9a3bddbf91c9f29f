// content-server-standin: a loopback content server for end-to-end tests.
//
//   content-server-standin --root DIR [--port N] [--drop-after N] [--status-416]
//       [--corrupt] [--ignore-range] [--slow-ms N] [--status N] [--endless] [--quiet]
//
// Prints "listening on http://127.0.0.1:PORT" on stdout once ready, then one
// JSON line per request (method, path, headers) on stderr unless --quiet.
// Faults can be changed later through GET /__control/faults?... (see
// content_server.hpp). Stops on SIGINT or SIGTERM.

#include "content_server.hpp"
#include "stop_signal.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr
        << "usage: content-server-standin --root DIR [--port N] [--drop-after N] "
           "[--status-416] [--corrupt] [--ignore-range] [--slow-ms N] [--status N] [--endless] "
           "[--quiet]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root;
    int port = 0;
    bool quiet = false;
    quillamo::test_support::fault_config faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::exit(usage());
            }
            return argv[++i];
        };
        if (arg == "--root") {
            root = value();
        } else if (arg == "--port") {
            port = std::stoi(value());
        } else if (arg == "--drop-after") {
            faults.drop_after = std::stoull(value());
        } else if (arg == "--status-416") {
            faults.status_416 = true;
        } else if (arg == "--corrupt") {
            faults.corrupt = true;
        } else if (arg == "--ignore-range") {
            faults.ignore_range = true;
        } else if (arg == "--slow-ms") {
            faults.slow_chunk = std::chrono::milliseconds(std::stoi(value()));
        } else if (arg == "--status") {
            faults.status = std::stoi(value());
        } else if (arg == "--endless") {
            faults.endless = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage();
        }
    }
    if (root.empty()) {
        return usage();
    }
    quillamo::test_support::content_server server(root);
    server.set_faults(faults);
    if (!quiet) {
        server.on_request([](const quillamo::test_support::logged_request& r) {
            nlohmann::json headers = nlohmann::json::object();
            for (const auto& [k, v] : r.headers) {
                headers[k] = v;
            }
            const std::string line =
                nlohmann::json{{"method", r.method}, {"path", r.path}, {"headers", headers}}
                    .dump() +
                "\n";
            std::cerr << line << std::flush;
        });
    }
    if (auto started = server.start(port); !started) {
        std::cerr << started.error() << "\n";
        return 1;
    }
    quillamo::test_support::catch_stop_signals();
    std::cout << "listening on " << server.base_url() << std::endl;
    quillamo::test_support::wait_for_stop_signal();
    server.stop();
    return 0;
}
