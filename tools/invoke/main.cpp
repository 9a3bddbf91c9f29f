// quillamo-invoke COMMAND [JSON]: runs the start-up sequence without a window
// (AppState, preload of ZEB_PACKS_DIR, setup hook), dispatches one command
// (authoring commands included) and prints the answer's JSON on stdout (exit 0)
// or the rejection message (exit 1). Events, studio-log lines included, go to
// stderr as JSON lines {"event": ..., "payload": ...}.
// --help prints the usage line on stdout and runs nothing. --describe prints
// the command table's contract (bridge/command_contract.hpp) and runs no
// command: web/scripts/generate-commands.mjs builds the page's typed commands
// from it.

#include <cstdio>
#include <future>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "app/diagnostic_log.hpp"
#include "app/headless_handle.hpp"
#include "app/startup.hpp"
#include "base/app_handle.hpp"
#include "bridge/command_contract.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/page_json.hpp"

namespace {

using namespace quillamo;

constexpr char usage_line[] = "usage: quillamo-invoke COMMAND [JSON]";

// The table is built only to be described: no setup hook, no preload, no file written.
int describe()
{
    auto state = create_app_state();
    if (!state) {
        write_line(stderr, state.error());
        return 101;
    }
    headless_handle app;
    write_line(stdout, bridge::describe_commands(command_table(app, **state)).dump(2));
    return 0;
}

int usage()
{
    write_line(stderr, usage_line);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        return usage();
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        write_line(stdout, usage_line);
        return 0;
    }
    if (name == "--describe" && argc == 2) {
        return describe();
    }
    nlohmann::json args = nlohmann::json::object();
    if (argc == 3) {
        // Read as the shells read the page's arguments.
        auto given = bridge::read_page_json(argv[2]);
        if (!given) {
            write_line(stderr, "quillamo-invoke: " + given.error());
            return 2;
        }
        args = std::move(*given);
    }

    auto log = diagnostic_log::from_env();
    auto state = create_app_state();
    if (!state) {
        write_line(stderr, state.error());
        return 101;
    }
    preload_packs(**state, log);
    headless_handle app;
    setup_app(app, **state, bridge::command_access::authoring);

    bridge::task_runner tasks;
    int exit_code = 1;
    {
        const bridge::dispatcher dispatcher(command_table(app, **state), tasks);
        std::promise<bridge::reply::outcome> answered;
        auto outcome = answered.get_future();
        bridge::reply answer(
            [&answered](bridge::reply::outcome result) { answered.set_value(std::move(result)); });
        dispatcher.dispatch(bridge::invocation{name, std::move(args), std::move(answer)},
                            bridge::command_access::authoring);
        const auto result = outcome.get();
        write_line(stdout, result.text);
        exit_code = result.ok ? 0 : 1;
        tasks.wait_idle(); // nothing a task uses may go before it ends
    }
    return exit_code;
}
