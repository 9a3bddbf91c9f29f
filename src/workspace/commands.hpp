#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "workspace/key_store.hpp"
#include "workspace/paths.hpp"
#include "workspace/release_stopper.hpp"

namespace quillamo::workspace {

// What the rows work with, fixed at start-up.
struct workspace_setup {
    workspace_paths paths;
    // Test seam: R2 is reached at http://{accountId}.localhost:PORT.
    std::optional<std::uint16_t> r2_loopback_port;
    // How long one Secret Service call may take.
    std::chrono::milliseconds keyring_limit = secret_service_limit;
    // The program's exit stops release builds through this.
    std::shared_ptr<release_stopper> release_builds = nullptr;
};

// The command-table rows of the authoring workspace and release tooling.
std::vector<bridge::command_entry> workspace_commands(app_handle& app, workspace_setup setup);

} // namespace quillamo::workspace
