#pragma once

// The non-GUI half of start-up: AppState with its two clients,
// the preload of ZEB_PACKS_DIR and the setup hook. Shared by the desktop
// shell, the browser transport and the headless runner.

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "workspace/paths.hpp"

namespace quillamo {

// The start-up message of a client that cannot be created; the download
// client's adds " (download)".
inline constexpr std::string_view http_client_failure = "Không tạo được HTTP client";

// The general client (total 120 s), the download client
// (connect 15 s, total 600 s), empty maps, the AI service's address from
// QUILLAMO_AI_BASE_URL. The error is the message of the
// failed step followed by the client's description.
std::expected<std::unique_ptr<app_state>, std::string> create_app_state();

// Opens g1..g5 and common from the folder ZEB_PACKS_DIR into state.packs,
// writing one entry per pack loaded or refused (or one for a missing
// ZEB_PACKS_DIR) to `log`. Without ZEB_PACKS_DIR, `shipped` (the sample packs
// of an installed program) is read the same way when it is a folder. Never fails.
void preload_packs(app_state& state, diagnostic_log& log,
                   const std::filesystem::path& shipped = {});

// A folder this program writes through temporary files (see atomic_write),
// with or without the folders below it: `relative` below `base`, reached
// without following a link below `base` (see remove_stale_temp_files).
struct temp_file_folder {
    std::filesystem::path base;
    std::filesystem::path relative;
    bool with_subfolders = false;
};

// Every such folder: of the application-data folder `data` (when known; it
// is the base of its own folders, each reached from it through no link) and
// of the workspace (each folder its own base, as the workspace is laid out).
std::vector<temp_file_folder> temp_file_folders(const std::optional<std::filesystem::path>& data,
                                                const workspace::workspace_paths& workspace);

// What a start reads from the application-data folder: replaces
// state.model_stats with load_model_stats(app). Writes nothing, so a
// command that only reads may run with it beside a running program.
void load_saved_state(const app_handle& app, app_state& state);

// The setup hook: narrows an application-data folder others may enter to
// 0700; where the page does not keep its storage in the data home (the
// window's storage gate does it there), keeps aside a notice file that is no
// notice (learner_data::keep_aside_if_no_notice); removes the temporary files that killed runs left
// in temp_file_folders(); in authoring mode, puts back the version of a release build that a killed
// run left bumped (see restore_interrupted_release); then load_saved_state.
void setup_app(const app_handle& app, app_state& state, bridge::command_access access);

} // namespace quillamo
