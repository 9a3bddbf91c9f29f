#pragma once

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "app/main/app_context.hpp"
#include "app/main/launch_options.hpp"

namespace quillamo::app_main {

// The end of start-up in each shell: build the application and run its event
// loop; neither returns. `log` is the diagnostic log of start-up, kept for the
// zeb scheme's warnings.
[[noreturn]] void run_desktop(int argc, char** argv, const launch_options& options,
                              app_state& state, const app_context& context, diagnostic_log& log);
[[noreturn]] void run_serve(const launch_options& options, app_state& state,
                            const app_context& context, diagnostic_log& log);

} // namespace quillamo::app_main
