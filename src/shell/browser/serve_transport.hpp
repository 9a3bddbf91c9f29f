#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "bridge/command.hpp"
#include "bridge/reply.hpp"
#include "shell/app_assets.hpp"
#include "shell/browser/browser_shell.hpp"
#include "shell/browser/http_server.hpp"
#include "shell/responder.hpp"

namespace quillamo::shell::browser {

struct serve_routes {
    // A command of the page; called on the main thread.
    std::function<void(std::string name, bridge::payload args, bridge::reply answer)> invoke;
    responder zeb;
    responder asset;
    std::span<const embedded_asset> assets;
    bridge::command_access access = bridge::command_access::learner; // the page's mode tag
};

// The HTTP side of `quillamo --serve` on 127.0.0.1: routes by Host header,
// refuses foreign Hosts and Origins, requests without the run's token (query
// on IPC and events, query or cookie on the page; pack content asks for
// none), asset requests without the asset host's own token (first path
// segment; made here, handed to the page beside the run's token) and a body
// sent anywhere but to a command, before reading any body. Development builds
// offer the test seams under ipc.localhost/__test/ when the environment holds
// QUILLAMO_TEST_SEAMS=1.
class serve_transport {
public:
    serve_transport(browser_shell& host, event_stream& streams, serve_routes routes,
                    std::string token, http_limits limits = {});
    ~serve_transport();
    serve_transport(const serve_transport&) = delete;
    serve_transport& operator=(const serve_transport&) = delete;

    // Serves 127.0.0.1:`port` (0: any free port) from threads of its own;
    // answers the port.
    std::expected<int, std::string> start(int port);
    void stop();

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace quillamo::shell::browser
