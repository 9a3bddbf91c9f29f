/*
 * Runs the program as a local web server until a stop signal comes. Requests reach the transport,
 * which passes commands through the router to the dispatcher and other targets to the responders.
 * The main thread stays in the work queue's loop; the stop-signal thread ends it. The function
 * leaves by _Exit, so its local objects are never destroyed and the references held by closures
 * and threads stay valid.
 */
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/app_paths.hpp"
#include "app/command_table.hpp"
#include "app/main/responders.hpp"
#include "app/main/run_modes.hpp"
#include "app/main/startup_failure.hpp"
#include "app/main/stop_signals.hpp"
#include "app/startup.hpp"
#include "bridge/dispatcher.hpp"
#include "shell/browser/request_guard.hpp"
#include "shell/browser/serve_transport.hpp"
#include "shell/invoke_router.hpp"

namespace quillamo::app_main {

void run_serve(const launch_options& options, app_state& state, const app_context& context,
               diagnostic_log& log)
{
    shell::event_hub listeners;
    shell::work_queue loop;
    shell::browser::event_stream streams;
    shell::browser::browser_shell host(app_data_dir_from_env(), loop, listeners, streams);
    bridge::task_runner tasks;
    const bridge::dispatcher commands(command_table(host, state), tasks);
    shell::invoke_router router(host, listeners, commands, options.access);
    const std::string token = shell::browser::make_token();
    if (token.empty() || injected_failure("application")) {
        fail_startup(application_failure, token.empty() ? "no random source" : "injected failure");
    }
    shell::browser::serve_transport transport(
        host, streams,
        {[&router](std::string name, bridge::payload args, bridge::reply answer) {
             router.invoke(std::move(name), std::move(args), std::move(answer));
         },
         zeb_responder(state, log), asset_responder(host), context.assets, options.access},
        token);
    // Done before the port opens, so no request can run while saved state is still being replaced.
    setup_app(host, state, options.access);
    auto port = transport.start(options.port);
    if (!port) {
        fail_startup(application_failure, port.error());
    }
    // Prints the port that start returned, since options.port may be 0.
    fmt::print("listening 127.0.0.1:{} token {}\n", *port, token);
    fmt::print("page {}\n", shell::browser::page_url(token));
    // A piped stdout is buffered in full, and the loop below blocks: without the flush a waiting
    // reader would not see the address.
    std::fflush(stdout);

    on_stop_signal([&] {
        transport.stop();
        loop.stop();
    });
    loop.run();
    // Running tasks and open streams are not waited for: the process ends
    // here, once a release build has put its version back.
    state.release_builds->stop_all();
    // _Exit does not flush stdio.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace quillamo::app_main
