/*
 * Runs a release build as one guarded sequence: lock the app folder, bump the version files,
 * build, copy the installers, record the outcome. run_release_build writes a journal with the old
 * file texts before it changes anything, and removes it once the outcome is settled. If the
 * program dies in between, the journal stays behind, and restore_interrupted_release uses it under
 * the same lock to undo the bump. The release_context supplies the paths, the command line, the
 * clocks and the sleep, so these can be replaced without touching the sequence.
 */
#include "workspace/release_builder.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_files.hpp"
#include "workspace/release_journal.hpp"
#include "workspace/release_stopper.hpp"
#include "workspace/release_version.hpp"

namespace quillamo::workspace {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view retry_line =
    "⚠️ Lần đầu thất bại (có thể do Windows khoá file "
    "tạm thời) — thử lại sau 3 giây...";

// Messages name the version file, not its place in the app folder.
std::string config_file_name(const release_context& context)
{
    return std::filesystem::path(context.host_config).filename().string();
}

// An exclusive lock on the app folder for the whole build. The folder's own
// handle carries it, so no lock file is left behind. It is close-on-exec, but
// the toolchain is handed a copy (see build_ties), so the lock lives as long
// as any process of the build, even past this program.
std::expected<unique_fd, std::string> lock_app_folder(const release_context& context)
{
    unique_fd folder(::open(context.app_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return std::unexpected(
            fmt::format("Không đọc được {}: {}", config_file_name(context), errno_text(errno)));
    }
    // flock ties the lock to the open file description, so a second build in this same program is
    // turned away just like one in another process. LOCK_NB makes that an immediate EWOULDBLOCK
    // instead of a wait, and the loop repeats only after an interrupting signal.
    while (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return std::unexpected(errno == EWOULDBLOCK ? std::string(release_busy_message)
                                                        : errno_text(errno));
        }
    }
    return folder;
}

// The stopper is optional; without one a build is never considered to be stopping.
bool stopping(const release_context& context)
{
    return context.stopper && context.stopper->stopping();
}

// The version files as they were before the bump; failures are ignored.
void restore_version_files(const release_context& context, const release_journal& journal)
{
    (void)rewrite_file(context.app_dir / context.host_config, journal.host_config);
    // The journal has no manifest text when the file could not be read before the bump. It was not
    // changed then, so there is nothing to put back.
    if (journal.package_manifest) {
        (void)rewrite_file(context.app_dir / context.package_manifest, *journal.package_manifest);
    }
}

// Counts the build as running for the stopper while it lives.
class stopper_entry {
public:
    explicit stopper_entry(release_stopper* stopper) : m_stopper(stopper)
    {
        // Without a stopper the build counts as entered. A refused enter means that the build must
        // not start.
        m_entered = m_stopper == nullptr || m_stopper->enter();
    }
    ~stopper_entry()
    {
        // leave is called only after an enter that succeeded, which keeps the stopper's count
        // balanced. Copying is deleted because a copy would call leave a second time.
        if (m_stopper != nullptr && m_entered) {
            m_stopper->leave();
        }
    }
    stopper_entry(const stopper_entry&) = delete;
    stopper_entry& operator=(const stopper_entry&) = delete;
    bool entered() const { return m_entered; }

private:
    release_stopper* m_stopper;
    bool m_entered = false;
};

// Both attempts of the build line; the combined message when both fail.
std::expected<void, std::string> build_with_retry(const release_context& context,
                                                  const build_ties& ties, const release_log& log)
{
    auto first = run_build_process(context.app_dir, context.command_line, log, ties);
    // A failure while stopping is returned as it is: a retry would start a new build just as the
    // program wants to exit.
    if (first || stopping(context)) {
        return first;
    }
    log("warn", retry_line);
    context.sleep(3s);
    auto second = run_build_process(context.app_dir, context.command_line, log, ties);
    if (second) {
        return {};
    }
    // Keeps both error texts, since the two attempts may have failed for different reasons.
    return std::unexpected(fmt::format("Thử lại vẫn thất bại.\n\n=== Lần 1 ===\n{}\n\n"
                                       "=== Lần 2 ===\n{}",
                                       first.error(), second.error()));
}

// The build, then the installers copied into the release folder.
std::expected<std::vector<std::string>, std::string>
build_and_collect(const release_context& context, const std::string& version,
                  const build_ties& ties, const release_log& log)
{
    const auto installers = context.app_dir / context.installer_dir;
    // Has to run before the build, so that collect_installers does not pick up what an earlier
    // build left there.
    remove_stale_installers(installers, context.installer_extension);
    if (auto built = build_with_retry(context, ties, log); !built) {
        return std::unexpected(built.error());
    }
    const auto found = collect_installers(installers, context.installer_extension);
    // A build that reports success but yields no installer is treated as a failure, which makes
    // the caller undo the bump.
    if (found.empty()) {
        return std::unexpected(fmt::format("Build báo thành công nhưng không tìm thấy file .{} nào "
                                           "trong {} — kiểm tra lại cấu hình bundle.",
                                           context.installer_extension, context.installer_dir));
    }
    return copy_release_artifacts(context.project_root / "releases", version, found);
}

// Whether `current` is `before` with the build's bump to `version`, or
// `before` itself (a bump whose write never happened).
bool holds_bump_of(std::string_view current, std::string_view before, std::string_view version)
{
    // If before says 1.2.3 and version is 1.2.4, current passes when it equals before, or before
    // with just that field replaced. One more edit anywhere in the text makes it fail. When the
    // field cannot be replaced, only the unchanged text passes.
    const auto bumped = replace_version_field(before, version);
    return current == before || (bumped && *bumped == current);
}

// The manifest the journal would put back differs from the one there only
// by the build's bump.
bool manifest_holds_bump(const release_context& context, const release_journal& journal)
{
    // Without a manifest in the journal the restore would not write one, so there is nothing to
    // compare.
    if (!journal.package_manifest) {
        return true;
    }
    const auto current = read_utf8_file(context.app_dir / context.package_manifest);
    // A manifest that cannot be read now counts as a mismatch, which keeps the restore from
    // writing over it.
    return current && holds_bump_of(*current, *journal.package_manifest, journal.version);
}

std::uint64_t milliseconds_since_epoch(std::chrono::system_clock::time_point now)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    // A clock set before 1970 gives a negative count, which the cast to unsigned would turn into a
    // huge number; it becomes 0 instead.
    return ms.count() < 0 ? 0 : static_cast<std::uint64_t>(ms.count());
}

} // namespace

// File and folder names are relative to the app folder, and the extension has no dot. Durations
// use the steady clock, so a change of the system time cannot distort them; timestamps use the
// wall clock. The stopper is not set here.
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
    // Declared before the lock and so destroyed after it: the stopper counts the build as running
    // until this function's lock handle is closed.
    const stopper_entry entry(context.stopper.get());
    if (!entry.entered()) {
        return std::unexpected(std::string(release_stopped_message));
    }
    auto lock = lock_app_folder(context);
    if (!lock) {
        return std::unexpected(lock.error());
    }
    // Taken after the lock, so the recorded duration covers both attempts and the pause between
    // them.
    const auto started = context.monotonic_now();

    const auto config_path = context.app_dir / context.host_config;
    const auto config_text = read_utf8_file(config_path);
    if (!config_text) {
        return std::unexpected(
            fmt::format("Không đọc được {}: {}", config_file_name(context), config_text.error()));
    }
    const auto manifest_path = context.app_dir / context.package_manifest;
    // A manifest that cannot be read is no error: the build goes on and the journal notes its
    // absence.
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

    // The last of the checks that can fail before anything is written. Up to this point an early
    // return has nothing to undo.
    const auto new_config = replace_version_field(*config_text, *new_version);
    if (!new_config) {
        return std::unexpected(new_config.error());
    }
    const auto releases = context.project_root / "releases";
    const release_journal journal{*new_version, *old_version, *config_text,
                                  manifest_text ? std::optional(*manifest_text) : std::nullopt};
    // Must come before the first rewrite. Otherwise a crash right after the rewrite would leave a
    // bumped version and no record of the old text.
    if (auto noted = write_release_journal(releases, journal); !noted) {
        return std::unexpected(noted.error());
    }
    if (auto written = rewrite_file(config_path, *new_config); !written) {
        remove_release_journal(releases);
        return std::unexpected(written.error());
    }
    if (manifest_text) {
        // The manifest is updated where possible: one without a replaceable version field stays as
        // it is, and a failed write does not stop the build.
        if (auto new_manifest = replace_version_field(*manifest_text, *new_version)) {
            (void)rewrite_file(manifest_path, *new_manifest);
        }
    }

    // The descriptor is only borrowed, so lock has to stay alive until the build has returned.
    const build_ties ties{.lock_fd = lock->get(), .stopper = context.stopper.get()};
    auto artifacts = build_and_collect(context, *new_version, ties, log);
    // The old texts go back before the journal is removed. If the program dies between the two,
    // the next restore sees a version other than the journal's and just drops the journal.
    if (!artifacts) {
        restore_version_files(context, journal);
    }
    // A build that finished with its installers copied is recorded as a success even if a stop was
    // requested meanwhile.
    if (!artifacts && stopping(context)) {
        // Interrupted by the program's exit: no record of a build that did not run out.
        remove_release_journal(releases);
        log("warn", release_stopped_message);
        return std::unexpected(std::string(release_stopped_message));
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(context.monotonic_now() - started);
    // A failed build is recorded under the old version, because the bump has been undone by now.
    // If going from 1.2.3 to 1.2.4 fails, the record says 1.2.3, the same as the version files.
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
    (void)append_release_record(releases, record);
    // Comes after the record is appended. If the program dies between the two,
    // restore_interrupted_release finds the success record and keeps the new version.
    remove_release_journal(releases);
    if (!artifacts) {
        return std::unexpected(artifacts.error());
    }
    return record;
}

// Taking the build's own lock ensures that the journal of a running build is not mistaken for an
// abandoned one. What remains is either dropped, set aside or applied, depending on how the
// version files compare with it.
void restore_interrupted_release(const release_context& context, const release_log& log)
{
    const auto lock = lock_app_folder(context);
    if (!lock) {
        return; // a build runs, here or in a process it left behind
    }
    const auto releases = context.project_root / "releases";
    const auto reading = read_release_journal(releases);
    // The outer level tells whether reading worked, the inner one whether there is a journal. No
    // journal is the normal case and ends here; an unreadable one goes on to be set aside.
    if (reading && !*reading) {
        return;
    }
    // Renames the journal instead of deleting it, so the old texts can still be recovered by hand,
    // and leaves the version files alone. A failed rename is only logged.
    const auto set_aside = [&](std::string_view why) {
        const auto aside =
            set_release_journal_aside(releases, milliseconds_since_epoch(context.wall_now()));
        log("warn",
            fmt::format("⚠️ Bỏ qua ghi chú đóng gói dở {} ({}) — {}",
                        release_journal_path(releases).filename().string(), why,
                        aside ? fmt::format("đã đổi tên thành {}, phiên bản giữ nguyên.", *aside)
                              : fmt::format("không đổi tên được: {}", aside.error())));
    };
    if (!reading) {
        set_aside(reading.error());
        return;
    }
    const auto& journal = **reading;
    const auto config = read_utf8_file(context.app_dir / context.host_config);
    // An unreadable config becomes an empty error, so the single test of current below covers that
    // case and a missing version field alike.
    const auto current = config ? read_version_field(*config) : std::unexpected(std::string());
    const auto history = load_release_history(releases);
    const bool recorded = std::ranges::any_of(history, [&](const release_record& record) {
        // The status must be checked too, because a failed build also leaves a record, and that
        // one carries the previous version.
        return record.version == journal.version && record.status == "success";
    });
    // With a journal for 1.2.4, a config that says 1.2.3 was never bumped or is already restored,
    // and a success record for 1.2.4 means that the bump is to stay.
    if (!current || *current != journal.version || recorded) {
        remove_release_journal(releases); // nothing of this build is left to undo
        return;
    }
    // A matching version number is not enough. The restore replaces whole files, so any other edit
    // made since the bump would be lost; in that case the files stay and the journal is set aside.
    if (!holds_bump_of(*config, journal.host_config, journal.version) ||
        !manifest_holds_bump(context, journal)) {
        set_aside("không khớp với file phiên bản hiện tại");
        return;
    }
    restore_version_files(context, journal);
    // clang-format reflows this line differently on every pass.
    // clang-format off
    constexpr std::string_view note =
        "↩️ Bản {} chưa đóng gói xong (chương trình bị tắt giữa chừng) — đã trả phiên bản về {}.";
    // clang-format on
    log("warn", fmt::format(fmt::runtime(note), journal.version, journal.previous_version));
    // Removed last, because until the files are rewritten the journal holds the saved copy of
    // their old texts.
    remove_release_journal(releases);
}

} // namespace quillamo::workspace
