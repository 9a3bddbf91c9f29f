// ai-service-standin: a loopback stand-in of the generative-AI service and its
// token endpoint for scripts and end-to-end tests (see ai_service_standin.hpp).
//
//   ai-service-standin --public-key PEM [--port N] [--quiet]
//
// Prints "listening on http://127.0.0.1:PORT" on stdout once ready, then one
// JSON line per request on stderr unless --quiet. Stops on SIGINT or SIGTERM.

#include "ai_service_standin.hpp"
#include "stop_signal.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--public-key" && i + 1 < argc) {
            key_file = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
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
        server.on_request([](const nlohmann::json& request) {
            const std::string line = request.dump() + "\n";
            std::cerr << line << std::flush;
        });
    }
    if (auto started = server.start(port); !started) {
        std::cerr << "ai-service-standin: " << started.error() << "\n";
        return 1;
    }
    quillamo::test_support::catch_stop_signals();
    std::cout << "listening on " << server.base_url() << std::endl;
    quillamo::test_support::wait_for_stop_signal();
    server.stop();
    return 0;
}
