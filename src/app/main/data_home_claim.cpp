/*
 * Claims the data folder for this process: a desktop start settles its single-instance role first,
 * then every start with a known folder tries the lock. The returned claim carries what was
 * obtained.
 */
#include "app/main/data_home_claim.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/app_paths.hpp"
#include "app/main/stop_signals.hpp"

#ifdef QUILLAMO_HAS_DESKTOP
#include "shell/gtk/gtk_single_instance.hpp"
#endif

namespace quillamo::app_main {

namespace {

[[noreturn]] void refuse_start(bool window)
{
    fmt::print(stderr, "{}\n", data_home_busy_message);
    // std::_Exit need not flush stdio, and the dialog can hold the process here for long.
    std::fflush(stderr);
#ifdef QUILLAMO_HAS_DESKTOP
    if (window) {
        // A stop signal ends the dialog's wait as well.
        on_stop_signal([] { std::_Exit(data_home_busy_exit_code); });
        shell::gtk::show_start_refused(data_home_busy_message);
    }
#else
    (void)window;
#endif
    std::_Exit(data_home_busy_exit_code);
}

} // namespace

data_home_claim claim_data_home(const launch_options& options)
{
    const auto data = app_data_dir_from_env();
    if (!data) {
        return {};
    }
    data_home_claim claim;
#ifdef QUILLAMO_HAS_DESKTOP
    if (!options.serve) {
        auto instance =
            std::make_shared<shell::gtk::gtk_single_instance>(desktop_application_id(*data));
        // Decided before the lock, so a forwarded start ends with 0 and never reaches the busy
        // refusal.
        if (instance->current_role() == shell::gtk::gtk_single_instance::role::forwarded) {
            std::_Exit(0);
        }
        claim.bus_name = std::move(instance);
    }
#endif
    auto lock = data_home_lock::take(*data);
    if (lock) {
        claim.lock = std::move(*lock);
    } else if (lock.error().busy) {
        // Only a busy lock ends the start; after another error the claim is returned with no lock
        // set.
        refuse_start(!options.serve);
    }
    return claim;
}

} // namespace quillamo::app_main
