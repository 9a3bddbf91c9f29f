// quillamo-invoke COMMAND [JSON]: runs the start-up sequence without a window
// (AppState, preload of ZEB_PACKS_DIR, setup hook), dispatches one command
// (authoring commands included) and prints the answer's JSON on stdout (exit 0)
// or the rejection message (exit 1). Events, studio-log lines included, go to
// stderr as JSON lines {"event": ..., "payload": ...}.
// A command that may write holds the data folder's lock for its run, as the
// window does; while another program holds it, the runner prints the window's
// refusal on stdout and exits 75 before start-up touches anything. Reading
// commands run beside it, and their start-up only reads: it changes nothing
// in the data folder or the workspace.
// --help prints the usage line on stdout and runs nothing. --describe prints
// the command table's contract (bridge/command_contract.hpp) and runs no
// command: web/scripts/generate-commands.mjs builds the page's typed commands
// from it.

#include <algorithm>
#include <array>
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "app/data_home_lock.hpp"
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

// Commands that write nothing in the data folder or the workspace, so they
// also run beside a program that holds the folder. Any other one may write
// (a setting, a picture, a pack, the model statistics, a studio-log line): a
// command missing here is refused beside a running program, never let write
// beside it.
constexpr std::array<std::string_view, 14> reading_commands{
    "cached_packs_status",
    "check_asset",
    "check_money_image",
    "content_asset_exists",
    "fetch_pack_catalog",
    "get_model_stats",
    "learner_storage_record_copies",
    "learner_storage_status",
    "list_release_history",
    "load_backend_config",
    "load_downloaded_pack",
    "open_release_folder",
    "test_r2_connection",
    "test_supabase_connection",
};

bool may_write(const std::vector<bridge::command_entry>& table, std::string_view name)
{
    return std::ranges::find(table, name, &bridge::command_entry::name) != table.end() &&
           std::ranges::find(reading_commands, name) == reading_commands.end();
}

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
    headless_handle app;
    auto table = command_table(app, **state);
    const bool writes = may_write(table, name);
    std::optional<data_home_lock> lock;
    if (const auto data = app.app_data_dir(); data && writes) {
        auto taken = data_home_lock::take(*data);
        if (taken) {
            lock = std::move(*taken);
        } else if (taken.error().busy) {
            write_line(stdout, std::string(data_home_busy_message));
            return data_home_busy_exit_code;
        }
        // A folder that cannot be locked is left to the command to report.
    }
    preload_packs(**state, log);
    if (writes) {
        setup_app(app, **state, bridge::command_access::authoring);
    } else {
        // Beside a running program nothing may change under it: no folder
        // narrowed, no temporary file swept, no release journal put back.
        load_saved_state(app, **state);
    }

    bridge::task_runner tasks;
    int exit_code = 1;
    {
        const bridge::dispatcher dispatcher(std::move(table), tasks);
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
