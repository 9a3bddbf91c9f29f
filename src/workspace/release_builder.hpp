#pragma once

// The release builder: bumps the patch version in the version files, runs the
// release build line (one retry after 3 s), copies the installers into
// R / "releases" / version, puts the old version back when anything after
// the bump fails, and records the build in the release history.

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "workspace/paths.hpp"
#include "workspace/release_history.hpp"
#include "workspace/release_runner.hpp"
#include "workspace/release_stopper.hpp"
#include "workspace/removals.hpp"

namespace quillamo::workspace {

// Where a build works and what it runs; places are relative to the app folder.
struct release_context {
    std::filesystem::path app_dir;
    std::filesystem::path project_root; // R: the release folder is R / "releases"
    std::string host_config;            // holds the version the build bumps
    std::string package_manifest;       // its version follows, when it can
    std::string command_line;           // run through /bin/sh -c in the app folder
    std::string installer_dir;          // where the build leaves its installers
    std::string installer_extension;
    std::function<std::chrono::steady_clock::time_point()> monotonic_now;
    std::function<std::chrono::system_clock::time_point()> wall_now;
    sleeper sleep;
    // Ends the build when the program exits; none: nothing can stop it.
    std::shared_ptr<release_stopper> stopper = nullptr;
};

// The build constants for the workspace `paths`, with the system clocks and
// a sleeping sleeper.
release_context make_release_context(const workspace_paths& paths);

// The refusal of a build while another runs on the same app folder.
inline constexpr std::string_view release_busy_message =
    "Đang đóng gói một bản khác — đợi bản đó xong rồi thử lại.";

// The answer of a build ended because the program exits.
inline constexpr std::string_view release_stopped_message =
    "Đã dừng đóng gói vì chương trình đang đóng — phiên bản được trả về như cũ.";

// One release build, reported through `log`. Only one runs at a time on an
// app folder, in this program or another (a lock on the folder itself); a
// second answers release_busy_message and changes nothing.
std::expected<release_record, std::string>
run_release_build(const release_context& context, std::string_view note, const release_log& log);

// At an authoring start: a build that bumped the version and never recorded
// it (the program was killed) has its version files put back, with one log
// line; nothing happens while a build still holds the app folder's lock. A
// journal that cannot be used (see read_release_journal), or whose texts
// differ from the version files by more than the bump, is never applied: it
// is renamed aside, with one log line saying why.
void restore_interrupted_release(const release_context& context, const release_log& log);

} // namespace quillamo::workspace
