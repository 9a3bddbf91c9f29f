#include "app/main/launch_options.hpp"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace quillamo::app_main {

std::expected<launch_options, std::string> parse_launch_options(int argc, char** argv)
{
    launch_options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--serve") {
            options.serve = true;
        } else if (arg == "--authoring") {
            options.access = bridge::command_access::authoring;
        } else if (arg == "--port" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            int port = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535) {
                return std::unexpected(fmt::format("invalid port: {}", value));
            }
            options.port = port;
        } else {
            return std::unexpected(fmt::format(
                "unknown argument: {} (usage: quillamo [--authoring] [--serve [--port N]])", arg));
        }
    }
    return options;
}

} // namespace quillamo::app_main
