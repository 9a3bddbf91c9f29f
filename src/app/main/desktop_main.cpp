#include <cstdlib>
#include <memory>

#include "app/app_paths.hpp"
#include "app/command_table.hpp"
#include "app/learner_storage.hpp"
#include "app/main/responders.hpp"
#include "app/main/run_modes.hpp"
#include "app/main/startup_failure.hpp"
#include "app/main/stop_signals.hpp"
#include "app/startup.hpp"
#include "bridge/dispatcher.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace quillamo::app_main {

void run_desktop(int argc, char** argv, const launch_options& options, app_state& state,
                 const app_context& context, diagnostic_log& log)
{
    if (injected_failure("application")) {
        fail_startup(application_failure, "injected failure");
    }
    if (auto opened = shell::gtk::gtk_shell::init_toolkit(&argc, &argv); !opened) {
        fail_startup(application_failure, opened.error());
    }
    shell::event_hub listeners;
    shell::gtk::gtk_shell host(app_data_dir_from_env(), listeners);
    // A stop signal ends the loop like closing the window, so the exit steps run.
    on_stop_signal([&host] { host.quit(); });
    bridge::task_runner tasks;
    const bridge::dispatcher commands(command_table(host, state), tasks);
    shell::invoke_router router(host, listeners, commands, options.access);
    state.page_keeps_learner_store = true;
    // The learner's storage is checked (and put back from a copy when
    // damaged) before the web view opens it, and again at each "Thử lại".
    auto window = host.open_window(
        {context.assets, zeb_responder(state, log), asset_responder(host), options.access}, router,
        [gate =
             std::make_shared<learner_storage_gate>(state, log)](const std::filesystem::path& data)
            -> std::optional<shell::gtk::gtk_shell::storage_fault_text> {
            auto fault = (*gate)(data);
            if (!fault) {
                return std::nullopt;
            }
            return shell::gtk::gtk_shell::storage_fault_text{std::move(fault->text),
                                                             std::move(fault->still_line)};
        });
    if (!window) {
        fail_startup(application_failure, window.error());
    }
    // The setup hook runs once the window exists.
    setup_app(host, state, options.access);
    host.run();
    // A release build is ended and puts its version back before the process ends.
    state.release_builds->stop_all();
    // The copy owed at the end holds the page's last stores, and the next
    // start finds the storage let go.
    if (const auto data = host.app_data_dir();
        data && !host.end_page([&data] { return learner_store_let_go(*data); },
                               learner_store_release_wait)) {
        log.warn("[learner_storage] web view vẫn còn giữ dữ liệu học tập lúc thoát");
    }
    if (state.learner_store_copy_at_end) {
        state.learner_store_copy_at_end();
    }
    std::_Exit(0);
}

} // namespace quillamo::app_main
