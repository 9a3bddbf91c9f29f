#pragma once

// The non-GUI half of start-up (Part 1.101): AppState with its two clients,
// the preload of ZEB_PACKS_DIR and the setup hook. Shared by the desktop
// shell, the browser transport and the headless runner.

#include <expected>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "base/app_handle.hpp"

namespace quillamo {

// Steps 5 to 7: the general client (total 120 s), the download client
// (connect 15 s, total 600 s), empty maps. The error is the message of the
// failed step followed by the client's description.
std::expected<std::unique_ptr<app_state>, std::string> create_app_state();

// Step 8: opens g1..g5 and common from the folder ZEB_PACKS_DIR into
// state.packs, writing the Part's entries to `log`. Never fails.
void preload_packs(app_state& state, diagnostic_log& log);

// The setup hook: replaces state.model_stats with load_model_stats(app).
void setup_app(const app_handle& app, app_state& state);

} // namespace quillamo
