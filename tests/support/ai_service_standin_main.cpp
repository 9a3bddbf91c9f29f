// ai-service-standin: a loopback stand-in of the generative-AI service and its
// token endpoint for scripts and end-to-end tests (see ai_service_standin.hpp).
//
//   ai-service-standin --public-key PEM [--port N] [--quiet]
//
// Prints "listening on http://127.0.0.1:PORT" on stdout once ready, then one
// JSON line per request on stderr unless --quiet. Stops on SIGINT or SIGTERM.

#include "ai_service_standin.hpp"
#include "standin_program.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

int usage()
{
    std::cerr << "usage: ai-service-standin --public-key PEM [--port N] [--quiet]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string key_file;
    int port = 0;
    bool quiet = false;
    for (quillamo::test_support::standin_options options(argc, argv, usage); options.next();) {
        const std::string_view arg = options.name();
        if (arg == "--public-key") {
            key_file = options.value();
        } else if (arg == "--port") {
            port = std::atoi(options.value().c_str());
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage();
        }
    }
    if (key_file.empty()) {
        return usage();
    }
    std::ifstream in(key_file, std::ios::binary);
    std::stringstream pem;
    pem << in.rdbuf();
    if (!in.is_open()) {
        std::cerr << "ai-service-standin: cannot read " << key_file << "\n";
        return 1;
    }
    quillamo::test_support::ai_service_standin server(pem.str());
    if (!quiet) {
        server.on_request(quillamo::test_support::log_request_line);
    }
    return quillamo::test_support::serve_until_stopped(server, port, "ai-service-standin: ");
}
