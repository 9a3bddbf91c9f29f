/*
 * Turns the command line into a launch_options value or a one-line error, and builds the usage and
 * version texts. Arguments are read once from left to right, so an error before --help wins over
 * it, and an error after it goes unseen. The unknown-argument message takes its synopsis from the
 * usage text itself, so the two cannot drift apart.
 */
#include "app/main/launch_options.hpp"

#include <charconv>

#include <fmt/format.h>

namespace quillamo::app_main {

namespace {

constexpr std::string_view usage = R"(Usage: quillamo [--authoring] [--serve [--port N]]
       quillamo --help | --version

Primary-school mathematics lessons for Vietnamese-speaking children.

  --authoring  Opens the lesson editor as well.
  --serve      Serves the page to a browser on the loopback interface instead
               of opening a window, and prints its address and access token.
  --port N     With --serve, listens on port N; 0, the default, picks a free
               port.
  --help       Prints this usage and exits.
  --version    Prints the version and exits.
)";

// Its first line after "Usage: ".
constexpr std::string_view synopsis = usage.substr(7, usage.find('\n') - 7);

} // namespace

std::expected<launch_options, std::string> parse_launch_options(int argc, char** argv)
{
    launch_options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            options.asked =
                arg == "--help" ? launch_options::query::help : launch_options::query::version;
            return options;
        }
        if (arg == "--serve") {
            options.serve = true;
        } else if (arg == "--authoring") {
            options.access = bridge::command_access::authoring;
        } else if (arg == "--port" && i + 1 < argc) {
            // The condition above needs a following argument, so a --port at the very end is
            // refused as an unknown argument.
            const std::string_view value = argv[++i];
            int port = 0;
            // from_chars stops at the first character that is no digit, hence the end check: "80a"
            // parses 80 and is still refused. It also accepts a minus sign, hence the check below
            // zero.
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535) {
                return std::unexpected(fmt::format("invalid port: {}", value));
            }
            options.port = port;
        } else {
            return std::unexpected(fmt::format("unknown argument: {} (usage: {})", arg, synopsis));
        }
    }
    return options;
}

std::string_view usage_text()
{
    return usage;
}

std::string version_text()
{
    return fmt::format("quillamo {}", QUILLAMO_VERSION);
}

} // namespace quillamo::app_main
