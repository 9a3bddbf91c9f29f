#include "workspace/release_builder.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_files.hpp"
#include "workspace/release_version.hpp"

namespace quillamo::workspace {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view retry_line =
    "⚠️ Lần đầu thất bại (có thể do Windows khoá file "
    "tạm thời) — thử lại sau 3 giây...";

// An exclusive lock on the app folder for the whole build. The folder's own
// handle carries it, so no lock file is left behind; it is close-on-exec so
// the toolchain does not hold it.
std::expected<unique_fd, std::string> lock_app_folder(const release_context& context)
{
    unique_fd folder(::open(context.app_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return std::unexpected(
            fmt::format("Không đọc được {}: {}", context.host_config, errno_text(errno)));
    }
    while (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return std::unexpected(errno == EWOULDBLOCK ? std::string(release_busy_message)
                                                        : errno_text(errno));
        }
    }
    return folder;
}

// Both attempts of the build line; the combined message when both fail.
std::expected<void, std::string> build_with_retry(const release_context& context,
                                                  const release_log& log)
{
    auto first = run_build_process(context.app_dir, context.command_line, log);
    if (first) {
        return {};
    }
    log("warn", retry_line);
    context.sleep(3s);
    auto second = run_build_process(context.app_dir, context.command_line, log);
    if (second) {
        return {};
    }
    return std::unexpected(fmt::format("Thử lại vẫn thất bại.\n\n=== Lần 1 ===\n{}\n\n"
                                       "=== Lần 2 ===\n{}",
                                       first.error(), second.error()));
}

// The build, then the installers copied into the release folder.
std::expected<std::vector<std::string>, std::string>
build_and_collect(const release_context& context, const std::string& version,
                  const release_log& log)
{
    const auto installers = context.app_dir / context.installer_dir;
    remove_stale_installers(installers, context.installer_extension);
    if (auto built = build_with_retry(context, log); !built) {
        return std::unexpected(built.error());
    }
    const auto found = collect_installers(installers, context.installer_extension);
    if (found.empty()) {
        return std::unexpected(fmt::format("Build báo thành công nhưng không tìm thấy file .{} nào "
                                           "trong {} — kiểm tra lại cấu hình bundle.",
                                           context.installer_extension, context.installer_dir));
    }
    return copy_release_artifacts(context.project_root / "releases", version, found);
}

std::uint64_t milliseconds_since_epoch(std::chrono::system_clock::time_point now)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return ms.count() < 0 ? 0 : static_cast<std::uint64_t>(ms.count());
}

} // namespace

release_context make_release_context(const workspace_paths& paths)
{
    return {
        .app_dir = paths.app_dir(),
        .project_root = paths.project_root(),
        .host_config = "packaging/host-config.json",
        .package_manifest = "web/package.json",
        .command_line = "scripts/build-release.sh packaging/release.cmake",
        .installer_dir = "build-release/installers",
        .installer_extension = "deb",
        .monotonic_now = [] { return std::chrono::steady_clock::now(); },
        .wall_now = [] { return std::chrono::system_clock::now(); },
        .sleep = sleep_for,
    };
}

std::expected<release_record, std::string>
run_release_build(const release_context& context, std::string_view note, const release_log& log)
{
    auto lock = lock_app_folder(context);
    if (!lock) {
        return std::unexpected(lock.error());
    }
    const auto started = context.monotonic_now();

    const auto config_path = context.app_dir / context.host_config;
    const auto config_text = read_utf8_file(config_path);
    if (!config_text) {
        return std::unexpected(
            fmt::format("Không đọc được {}: {}", context.host_config, config_text.error()));
    }
    const auto manifest_path = context.app_dir / context.package_manifest;
    const auto manifest_text = read_utf8_file(manifest_path);

    const auto old_version = read_version_field(*config_text);
    if (!old_version) {
        return std::unexpected(old_version.error());
    }
    const auto new_version = bump_patch_version(*old_version);
    if (!new_version) {
        return std::unexpected(new_version.error());
    }
    log("info", fmt::format("📦 Bắt đầu đóng gói bản {} (từ {})...", *new_version, *old_version));

    const auto new_config = replace_version_field(*config_text, *new_version);
    if (!new_config) {
        return std::unexpected(new_config.error());
    }
    if (auto written = rewrite_file(config_path, *new_config); !written) {
        return std::unexpected(written.error());
    }
    if (manifest_text) {
        if (auto new_manifest = replace_version_field(*manifest_text, *new_version)) {
            (void)rewrite_file(manifest_path, *new_manifest);
        }
    }

    auto artifacts = build_and_collect(context, *new_version, log);
    if (!artifacts) {
        (void)rewrite_file(config_path, *config_text);
        if (manifest_text) {
            (void)rewrite_file(manifest_path, *manifest_text);
        }
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(context.monotonic_now() - started);
    const release_record record{
        .version = artifacts ? *new_version : *old_version,
        .timestamp_ms = milliseconds_since_epoch(context.wall_now()),
        .note = std::string(note),
        .status = artifacts ? "success" : "failed",
        .artifact_paths = artifacts ? *artifacts : std::vector<std::string>{},
        .duration_ms = static_cast<std::uint64_t>(elapsed.count()),
        .error = artifacts ? std::nullopt : std::optional<std::string>(artifacts.error()),
    };
    if (artifacts) {
        log("info", fmt::format("✅ Đóng gói thành công: {} file installer.", artifacts->size()));
    } else {
        log("error", fmt::format("❌ Đóng gói thất bại: {}", artifacts.error()));
    }
    (void)append_release_record(context.project_root / "releases", record);
    if (!artifacts) {
        return std::unexpected(artifacts.error());
    }
    return record;
}

} // namespace quillamo::workspace
