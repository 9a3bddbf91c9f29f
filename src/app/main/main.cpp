// quillamo: the desktop window, or with --serve the browser transport.
// Start-up runs in order; a failed step exits with code 101 and its message
// on standard error, a start on a data folder another program runs on with
// 75.

#include <cstdio>

#include <fmt/format.h>

#include "app/app_paths.hpp"
#include "app/diagnostic_log.hpp"
#include "app/main/app_context.hpp"
#include "app/main/authoring_workspace.hpp"
#include "app/main/big_stack_thread.hpp"
#include "app/main/data_home_claim.hpp"
#include "app/main/launch_options.hpp"
#include "app/main/run_modes.hpp"
#include "app/main/startup_failure.hpp"
#include "app/startup.hpp"

using namespace quillamo;
using namespace quillamo::app_main;

int main(int argc, char** argv)
{
    auto options = parse_launch_options(argc, argv);
    if (!options) {
        fmt::print(stderr, "{}\n", options.error());
        return 2;
    }
    if (options->asked != launch_options::query::none) {
        fmt::print("{}", options->asked == launch_options::query::help ? std::string(usage_text())
                                                                       : version_text() + "\n");
        return 0;
    }
    if (options->access == bridge::command_access::authoring) {
        if (auto workspace = check_authoring_workspace(app_dir_from_env()); !workspace) {
            fail_startup(workspace.error());
        }
    }
    // A second program on the data folder ends here, having touched nothing.
    const data_home_claim claim = claim_data_home(*options);
    auto log = diagnostic_log::from_env();

    // The shell, its plugins and the zeb scheme are fixed parts of each shell;
    // start-up proper begins with the two HTTP clients and the empty maps.
    if (injected_failure("http-client")) {
        fail_startup(http_client_failure, "injected failure");
    }
    if (injected_failure("download-client")) {
        fail_startup(fmt::format("{} (download)", http_client_failure), "injected failure");
    }
    auto state = create_app_state();
    if (!state) {
        fail_startup(state.error());
    }
    // Packs named by ZEB_PACKS_DIR, else the sample packs an installed program ships.
    preload_packs(**state, log, shipped_packs_dir());
    // The state, the setup hook and the command handler are wired by the shell.
    // The application context is built on a thread with an 8 MiB stack.
    std::expected<app_context, std::string> context = std::unexpected(std::string());
    if (auto built = run_on_big_stack([&] { context = build_app_context(); }); !built) {
        fail_startup(built.error());
    }
    if (!context) {
        fail_startup(context_failure, context.error());
    }
    // Build the application and hand the main thread to its event loop.
    if (options->serve) {
        run_serve(*options, **state, *context, log);
    }
#ifdef QUILLAMO_HAS_DESKTOP
    run_desktop(argc, argv, *options, **state, *context, log);
#else
    fail_startup(application_failure, "built without the desktop shell: use --serve");
#endif
}
