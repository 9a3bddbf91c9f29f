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
#include "standin_program.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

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
    for (quillamo::test_support::standin_options options(argc, argv, usage); options.next();) {
        const std::string_view arg = options.name();
        if (arg == "--root") {
            root = options.value();
        } else if (arg == "--port") {
            port = std::stoi(options.value());
        } else if (arg == "--drop-after") {
            faults.drop_after = std::stoull(options.value());
        } else if (arg == "--status-416") {
            faults.status_416 = true;
        } else if (arg == "--corrupt") {
            faults.corrupt = true;
        } else if (arg == "--ignore-range") {
            faults.ignore_range = true;
        } else if (arg == "--slow-ms") {
            faults.slow_chunk = std::chrono::milliseconds(std::stoi(options.value()));
        } else if (arg == "--status") {
            faults.status = std::stoi(options.value());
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
            quillamo::test_support::log_request_line(
                {{"method", r.method}, {"path", r.path}, {"headers", headers}});
        });
    }
    return quillamo::test_support::serve_until_stopped(server, port, "");
}
