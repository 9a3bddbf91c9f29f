#pragma once

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "base/app_handle.hpp"
#include "shell/responder.hpp"

namespace quillamo::app_main {

// The zeb scheme: the loaded packs; not-found warnings go to `log`.
shell::responder zeb_responder(app_state& state, diagnostic_log& log);
// The asset scheme: files below the profile-picture folder only.
shell::responder asset_responder(const app_handle& app);

} // namespace quillamo::app_main
