#pragma once

// One running program per application-data folder, settled before start-up
// reads or writes anything there.

#include <memory>
#include <optional>

#include "app/data_home_lock.hpp"
#include "app/main/launch_options.hpp"

namespace quillamo::app_main {

// What keeps this program the only one on its data folder; held until the
// process ends.
struct data_home_claim {
    // None when the folder cannot be made or opened: start-up goes on and
    // the shell reports the folder as it does without a claim.
    std::optional<data_home_lock> lock;
    // The window's application id on the session bus.
    std::shared_ptr<void> bus_name;
};

// --serve takes the data folder's lock. The window first registers its
// application id on the session bus: when another window holds it, that one
// is asked to present itself and this program exits 0; then it takes the
// lock as well (the only guard without a bus, and against --serve). A start
// refused by the lock writes data_home_busy_message to standard error (the
// window also shows it in a dialog) and exits with data_home_busy_exit_code.
data_home_claim claim_data_home(const launch_options& options);

} // namespace quillamo::app_main
