/*
 * Prepares what each shell needs before its event loop runs. create_app_state makes the HTTP
 * clients and the AI service's settings, preload_packs fills the pack map, and setup_app tidies
 * the folders on disk and then loads the saved statistics. Only the creation of the state can fail
 * a start; the other steps return nothing, and a missing pack or data folder just leaves its part
 * out. The list of folders to sweep is built by temp_file_folders and must cover each place where
 * files are written through temporary ones.
 */
#include "app/startup.hpp"

#include <array>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

#include <fmt/format.h>

#include "ai/model_stats.hpp"
#include "app/app_paths.hpp"
#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/utf8.hpp"
#include "bridge/studio_log.hpp"
#include "content/asset_responder.hpp"
#include "learner_data/store_notice.hpp"
#include "learner_data/store_paths.hpp"
#include "packs/cache.hpp"
#include "packs/pack.hpp"
#include "workspace/paths.hpp"
#include "workspace/release_builder.hpp"

namespace quillamo {

namespace {

using namespace std::chrono_literals;

// Shared by the general client and the AI service, so both give up after the same time.
constexpr auto general_timeout = 120s;

// The packs are tried, and so logged, in this order.
constexpr std::array<std::string_view, 6> preload_names{"g1", "g2", "g3", "g4", "g5", "common"};

} // namespace

std::expected<std::unique_ptr<app_state>, std::string> create_app_state()
{
    auto http = net::http_client::create(
        {.connect_timeout = std::nullopt, .total_timeout = general_timeout});
    if (!http) {
        // Reads as "Không tạo được HTTP client: " and the client's own description.
        return std::unexpected(fmt::format("{}: {}", http_client_failure, http.error()));
    }
    auto download = net::http_client::create({.connect_timeout = 15s, .total_timeout = 600s});
    if (!download) {
        return std::unexpected(
            fmt::format("{} (download): {}", http_client_failure, download.error()));
    }
    auto state = std::make_unique<app_state>();
    state->http_client = std::move(*http);
    state->download_client = std::move(*download);
#ifdef QUILLAMO_TEST_SEAMS
    const char* ai_base_url = std::getenv(ai::vertex_base_url_variable.data());
#else
    const char* ai_base_url = nullptr; // release builds reach the real service only
#endif
    // An unset variable is passed as nullopt and not as an empty string, so the service picks its
    // own address.
    state->ai_service = ai::vertex_service_from(
        ai_base_url != nullptr ? std::optional<std::string_view>(ai_base_url) : std::nullopt,
        general_timeout);
    return state;
}

void preload_packs(app_state& state, diagnostic_log& log, const std::filesystem::path& shipped)
{
    // A usable value of the variable decides alone: its folder is not checked here, and `shipped`
    // is not read as well when packs are missing from it.
    const char* value = std::getenv("ZEB_PACKS_DIR");
    std::filesystem::path folder;
    // Text that is not UTF-8 counts as unset. An empty value passes, and makes the paths below
    // relative: "g1.pack" in the current folder.
    if (value != nullptr && is_valid_utf8(value)) {
        folder = std::string(value);
    } else if (std::error_code error;
               !shipped.empty() && std::filesystem::is_directory(shipped, error)) {
        // The error_code form of is_directory does not throw, so an unreadable folder ends in the
        // log entry below like a missing one.
        folder = shipped;
    } else {
        log.info(
            "Chưa đặt ZEB_PACKS_DIR và không có gói nội dung cài sẵn: ứng dụng chạy không có gói "
            "nội dung nào");
        return;
    }
    for (const auto name : preload_names) {
        const auto path = folder / fmt::format("{}.pack", name);
        struct stat info {};
        // Tells a pack that is absent, which is normal and silent, from one that is there but
        // cannot be opened, which is logged as an error.
        if (::stat(path.c_str(), &info) != 0) {
            continue; // metadata unreadable: skipped without an entry
        }
        auto opened = packs::open_pack(path);
        if (opened) {
            log.info(fmt::format("[content_pack] đã nạp {}.pack", name));
            state.packs.insert(std::string(name), std::move(*opened));
        } else {
            // A refused pack does not stop the loop; the remaining names are still tried.
            log.error(fmt::format("[content_pack] lỗi nạp {}.pack: {}", name, opened.error()));
        }
    }
}

std::vector<temp_file_folder> temp_file_folders(const std::optional<std::filesystem::path>& data,
                                                const workspace::workspace_paths& workspace)
{
    std::vector<temp_file_folder> folders;
    if (data) {
        const auto store = learner_data::store_paths_in(*data);
        // Each folder is written as a path below the home, "logs" for home/logs and "." for the
        // home itself, so that the sweep can check every step from the home for links.
        for (const auto& folder :
             {store.home, content::avatar_dir(store.home), store.home / packs::cache_folder_name,
              store.home / "logs", store.copies, store.database.parent_path()}) {
            folders.push_back({store.home, folder.lexically_relative(store.home), false});
        }
    }
    const auto release = workspace::make_release_context(workspace);
    // The sweep wants folders, so the files written here are named by their parents. Subfolders
    // are left out: the project root would otherwise bring in the whole tree.
    for (const auto& folder :
         {workspace.project_root(), workspace.staging_app_config_path().parent_path(),
          (release.app_dir / release.host_config).parent_path(),
          (release.app_dir / release.package_manifest).parent_path()}) {
        folders.push_back({folder, {}, false});
    }
    // The release history and each version's copies.
    folders.push_back({workspace.releases_dir(), {}, true});
    // Lesson images lie in folders of their own further down, so this one is swept with everything
    // below it.
    folders.push_back({workspace.content_dir(), {}, true});
    return folders;
}

void load_saved_state(const app_handle& app, app_state& state)
{
    state.model_stats.replace(ai::load_model_stats(app));
}

// A failed lookup of the data folder skips the steps that need it; the workspace is still swept.
void setup_app(const app_handle& app, app_state& state, bridge::command_access access)
{
    const auto data = app.app_data_dir();
    if (data) {
        (void)narrow_data_folder(*data);
    }
    // The window's storage gate does this itself, on its own thread, before
    // it records a notice: done here as well, it could put that notice aside.
    if (data && !state.page_keeps_learner_store) {
        (void)learner_data::keep_aside_if_no_notice(
            learner_data::store_paths_in(*data).notice,
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count());
    }
    // The sweep covers the workspace in learner mode too; only putting back the version depends on
    // `access`.
    const workspace::workspace_paths workspace(app_dir_from_env());
    for (const auto& [base, relative, with_subfolders] :
         temp_file_folders(data ? std::optional(*data) : std::nullopt, workspace)) {
        if (with_subfolders) {
            remove_stale_temp_files_below(base, relative);
        } else {
            remove_stale_temp_files(base, relative);
        }
    }
    // Only authoring puts back a release build's versions: a learner's start
    // never reads the workspace's journal.
    if (access == bridge::command_access::authoring) {
        // What the restore reports goes to the studio log in the data folder, where the author can
        // read it later.
        workspace::restore_interrupted_release(
            workspace::make_release_context(workspace),
            [&app](std::string_view level, std::string_view line) {
                bridge::append_studio_log_line(app, level, line,
                                               [] { return std::chrono::system_clock::now(); });
            });
    }
    load_saved_state(app, state);
}

} // namespace quillamo
