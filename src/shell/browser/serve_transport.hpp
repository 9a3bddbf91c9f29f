#pragma once

#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "shell/app_assets.hpp"
#include "shell/browser/browser_shell.hpp"
#include "shell/invoke_router.hpp"
#include "shell/responder.hpp"

namespace quillamo::shell::browser {

struct serve_routes {
    invoke_router& router;
    responder zeb;
    responder asset;
    std::span<const embedded_asset> assets;
};

// The HTTP side of `quillamo --serve` on 127.0.0.1: routes by Host header,
// requires the run's token on IPC and event requests, refuses foreign Hosts
// and Origins, and offers the test seams under ipc.localhost/__test/.
class serve_transport {
public:
    serve_transport(browser_shell& host, event_stream& streams, serve_routes routes,
                    std::string token);
    ~serve_transport();
    serve_transport(const serve_transport&) = delete;
    serve_transport& operator=(const serve_transport&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port); answers the port.
    std::expected<int, std::string> bind(int port);
    // Serves until stop(); call on a thread of its own.
    void run();
    void stop();

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace quillamo::shell::browser
