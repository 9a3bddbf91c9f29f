// The release builder against fake toolchains in a temporary workspace.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <thread>

#include "workspace/release_builder.hpp"
#include "workspace/release_files.hpp"
#include "workspace/release_journal.hpp"
#include "workspace/release_version.hpp"
#include "workspace/testing/release_fake_toolchain.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::command_line;
using testing::fake_toolchain;
using testing::put;
using testing::release_tree;
using testing::sample_host_config;
using testing::sample_manifest;
using testing::text_of;

// Captured log lines have the form level, bar, text, so comparing a whole line checks the level
// along with the wording.
const std::string retry_line =
    "warn|⚠️ Lần đầu thất bại (có thể do Windows khoá file tạm thời) "
    "— thử lại sau 3 giây...";

// Each test gets a fresh fixture object and thus its own tree. build() runs the real builder with
// the tree's context and log, so tests then inspect the files, lines() and sleeps() that the tree
// gives back.
class release_builder_test : public ::testing::Test {
protected:
    release_tree tree;

    std::expected<release_record, std::string> build(std::string_view note = "ghi chú")
    {
        return run_release_build(tree.context(), note, tree.log());
    }

    std::vector<release_record> history() { return load_release_history(tree.releases()); }

    // The version files as they were before any build.
    void expect_version_files_untouched()
    {
        // Compares whole texts, not just the version field, so a rollback that changed spacing or
        // line ends would fail as well.
        EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"), sample_host_config);
        EXPECT_EQ(text_of(tree.app() / "web/package.json"), sample_manifest);
    }
};

TEST_F(release_builder_test, SuccessBumpsBothFilesCopiesTheInstallersAndRecordsIt)
{
    // The toolchain script saves its working folder and its arguments to files in the app folder,
    // because the test can't look inside the shell once the build has returned.
    tree.toolchain({.lines = 1,
                    .before_exit = "pwd > .cwd; echo \"$@\" > .args",
                    .debs = {"quillamo_0.1.8_amd64.deb", "extra.deb"}});
    ::chmod((tree.app() / "packaging/host-config.json").c_str(), 0600);

    const auto record = build();
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->version, "0.1.8");
    EXPECT_EQ(record->note, "ghi chú");
    EXPECT_EQ(record->status, "success");
    // Exact times can be expected because the builder reads its clocks through monotonic_now and
    // wall_now of the context, which the tree fills in.
    EXPECT_EQ(record->duration_ms, 617u);
    EXPECT_EQ(record->timestamp_ms, 1'700'000'000'123u);
    EXPECT_EQ(record->error, std::nullopt);
    // Compared as a set, so the order in which the two installers were copied doesn't matter.
    std::set<std::string> copies(record->artifact_paths.begin(), record->artifact_paths.end());
    EXPECT_EQ(copies, (std::set<std::string>{
                          (tree.releases() / "0.1.8/extra.deb").string(),
                          (tree.releases() / "0.1.8/quillamo_0.1.8_amd64.deb").string()}));
    // The installer's content names the attempt that made it; the retry test expects "attempt 2"
    // in the same way.
    EXPECT_EQ(text_of(tree.releases() / "0.1.8/extra.deb"), "attempt 1\n");
    EXPECT_EQ(history(), std::vector{*record});

    // Only the version changed, the mode stayed; the shell ran in the app folder.
    EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"),
              "{\n  \"version\": \"0.1.8\"\n}\n");
    // The CRLF line ends, the nested "version": "1" and the missing final newline must all
    // survive, which holds when the bump replaces just the outer version's text and doesn't write
    // the JSON anew.
    EXPECT_EQ(text_of(tree.app() / "web/package.json"),
              "{\r\n  \"name\": \"web\",\r\n  \"version\": \"0.1.8\",\r\n  \"x\": {\"version\": "
              "\"1\"}\r\n}");
    struct stat info {};
    // The mode was narrowed to 0600 before the build, so a bump that swapped in a new file with
    // default permissions would show here.
    ASSERT_EQ(::stat((tree.app() / "packaging/host-config.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(text_of(tree.app() / ".cwd"), tree.app().string() + "\n");
    EXPECT_EQ(text_of(tree.app() / ".args"), "packaging/release.cmake\n");

    EXPECT_EQ(tree.lines(),
              (std::vector<std::string>{"info|📦 Bắt đầu đóng gói bản 0.1.8 (từ 0.1.7)...",
                                        fmt::format("info|$ {}", command_line), "info|line 1",
                                        "info|✅ Đóng gói thành công: 2 file installer."}));

    // The next build starts from the new version.
    EXPECT_EQ(build()->version, "0.1.9");
    EXPECT_EQ(history().size(), 2u);
    // The history lists the newest build first: 0.1.9 at index 0, ahead of 0.1.8.
    EXPECT_EQ(history()[0].version, "0.1.9");
}

TEST_F(release_builder_test, FailThenSucceedRetriesOnceAfterThreeSeconds)
{
    // One exit code per attempt: the first run ends with 1, the second with 0. Both belong to the
    // same bump, so the result is 0.1.8 and not 0.1.9.
    tree.toolchain({.lines = 2, .debs = {"q.deb"}, .exits = {1, 0}});
    const auto record = build();
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->status, "success");
    EXPECT_EQ(record->error, std::nullopt);
    EXPECT_EQ(record->artifact_paths, std::vector{(tree.releases() / "0.1.8/q.deb").string()});
    EXPECT_EQ(text_of(tree.releases() / "0.1.8/q.deb"), "attempt 2\n");
    // The pause goes through the context's sleeper, so the test sees one wait of 3000 ms without
    // spending that time itself.
    EXPECT_EQ(tree.sleeps(), std::vector{release_tree::clock_ms(3000)});
    const auto echo = fmt::format("info|$ {}", command_line);
    EXPECT_EQ(tree.lines(), (std::vector<std::string>{
                                "info|📦 Bắt đầu đóng gói bản 0.1.8 (từ 0.1.7)...", echo,
                                "info|line 1", "info|line 2", retry_line, echo, "info|line 1",
                                "info|line 2", "info|✅ Đóng gói thành công: 1 file installer."}));
    // That heading belongs to the error of two failed attempts, so it must not reach the log when
    // the retry succeeds.
    for (const auto& line : tree.lines()) {
        EXPECT_EQ(line.find("Thử lại vẫn thất bại."), std::string::npos) << line;
    }
}

TEST_F(release_builder_test, FailTwiceRestoresTheVersionFilesAndRecordsTheOldVersion)
{
    // Different exit codes and the attempt number in $n let the checks below tell the two reports
    // apart: 3 with "oops 1", then 4 with "oops 2".
    tree.toolchain({.lines = 1, .before_exit = "echo \"oops $n\"", .exits = {3, 4}});
    const auto failed = build();
    ASSERT_FALSE(failed);
    // The report of one attempt: the command, its exit code and a heading for the last log lines.
    // The final error holds two of these, numbered 1 and 2, under a common first line.
    const std::string first = fmt::format(
        "\"{}\" thất bại (exit code Some(3)).\n--- 20 dòng log cuối ---\n", command_line);
    EXPECT_TRUE(failed.error().starts_with("Thử lại vẫn thất bại.\n\n=== Lần 1 ===\n" + first))
        << failed.error();
    EXPECT_NE(failed.error().find("\n\n=== Lần 2 ===\n\"scripts/build-release.sh "
                                  "packaging/release.cmake\" thất bại (exit code Some(4))."),
              std::string::npos);
    EXPECT_TRUE(failed.error().ends_with("line 1\noops 2")) << failed.error();
    expect_version_files_untouched();

    const auto records = history();
    ASSERT_EQ(records.size(), 1u);
    // The record carries 0.1.7, the version in force after the rollback, rather than the 0.1.8
    // that was tried.
    EXPECT_EQ(records[0].version, "0.1.7");
    EXPECT_EQ(records[0].status, "failed");
    EXPECT_TRUE(records[0].artifact_paths.empty());
    EXPECT_EQ(records[0].error, failed.error());
    EXPECT_EQ(tree.lines().back(), "error|❌ Đóng gói thất bại: " + failed.error());
    // Installers are copied after a successful toolchain run, so a build that failed twice leaves
    // no folder for its version.
    EXPECT_FALSE(fs::exists(tree.releases() / "0.1.8"));
}

TEST_F(release_builder_test, StaleInstallersGoFirstAndOnlyExactExtensionsAtTheTopCount)
{
    // Left over from an earlier build: old.deb must go before the toolchain runs, or it would be
    // released as part of 0.1.8. The upper-case keep.DEB doesn't match the extension and stays.
    put(tree.installers() / "old.deb", "old");
    put(tree.installers() / "keep.DEB", "upper case");
    // Three decoys join new.deb: a folder named dir.deb, an inner.deb one level down and Setup.DEB
    // in upper case. None of them may be counted as an installer.
    tree.toolchain({.before_exit = "mkdir -p build-release/installers/sub build-release/installers/"
                                   "dir.deb && echo x > build-release/installers/sub/inner.deb",
                    .debs = {"new.deb", "Setup.DEB"}});
    const auto record = build();
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->artifact_paths, std::vector{(tree.releases() / "0.1.8/new.deb").string()});
    EXPECT_FALSE(fs::exists(tree.installers() / "old.deb"));
    EXPECT_TRUE(fs::exists(tree.installers() / "keep.DEB"));

    // No installer at all: the build constants name what was looked for.
    tree.toolchain({.debs = {"Setup.DEB"}});
    // The new.deb of the first build is still there when this one starts, so the error also shows
    // that it was cleared away. An exit code of 0 isn't enough for success.
    EXPECT_EQ(build().error(), "Build báo thành công nhưng không tìm thấy file .deb nào trong "
                               "build-release/installers — kiểm tra lại cấu hình bundle.");
    // This build tried 0.1.9 and went back to 0.1.8, the version the previous success had left,
    // not to the sample's 0.1.7.
    EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"),
              "{\n  \"version\": \"0.1.8\"\n}\n");
    EXPECT_EQ(history()[0].status, "failed");
    EXPECT_EQ(history()[0].version, "0.1.8");
}

TEST_F(release_builder_test, AFailedCopyRollsBack)
{
    tree.toolchain({.debs = {"a.deb"}});
    // A non-empty folder at the target path makes the copy fail after the toolchain has succeeded,
    // which is the latest point at which the bump still has to be undone.
    fs::create_directories(tree.releases() / "0.1.8/a.deb/in-the-way");
    const auto failed = build();
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with(
        fmt::format("Không copy được {}: ", (tree.installers() / "a.deb").string())))
        << failed.error();
    expect_version_files_untouched();
    EXPECT_EQ(history()[0].error, failed.error());
}

// Refusals before the bump change nothing, log nothing and record nothing.
TEST_F(release_builder_test, RefusalsBeforeTheBump)
{
    tree.toolchain({.debs = {"a.deb"}});
    struct refusal {
        std::string config; // empty: no file
        std::string message;
    };
    // The field is matched as text: a space before the colon counts as no field, and a bare 3 gets
    // a different message depending on whether quoted text follows it. 4294967295 is the largest
    // 32-bit unsigned number, so adding one to the patch would wrap to 0.
    for (const auto& [config, message] : std::initializer_list<refusal>{
             {"", "Không đọc được host-config.json: No such file or directory (os error "
                  "2)"},
             {"{\"version\": \"\xff\"}",
              "Không đọc được host-config.json: stream did not contain valid UTF-8"},
             {R"({"version" : "1.2.3"})", "Không tìm thấy trường \"version\""},
             {R"({"version": 3})", "Định dạng \"version\" không hợp lệ"},
             {R"({"version": 3, "name": "q"})", "major không phải số"},
             {R"({"version": "1.2"})", "thiếu patch"},
             {R"({"version": "1.2.4294967295"})", "patch 4294967295 không tăng thêm được"},
         }) {
        const auto path = tree.app() / "packaging/host-config.json";
        // Clears the file of the previous case, so that an empty config really means a missing
        // file; text_of then answers "<missing>".
        fs::remove(path);
        if (!config.empty()) {
            put(path, config);
        }
        EXPECT_EQ(build().error(), message);
        EXPECT_EQ(text_of(path), config.empty() ? "<missing>" : config);
        EXPECT_EQ(text_of(tree.app() / "web/package.json"), sample_manifest);
    }
    EXPECT_TRUE(tree.lines().empty());
    EXPECT_FALSE(fs::exists(tree.releases()));
    // The fake toolchain keeps its run count in .attempts, so a missing file proves that it was
    // never started.
    EXPECT_FALSE(fs::exists(tree.app() / ".attempts"));
}

TEST_F(release_builder_test, AManifestWithoutVersionIsLeftAlone)
{
    // The manifest's version follows when it can: with no such field, or with no manifest at all,
    // the build still succeeds and neither adds the field nor creates the file.
    put(tree.app() / "web/package.json", "{\"name\": \"web\"}");
    tree.toolchain({.debs = {"a.deb"}});
    ASSERT_TRUE(build());
    EXPECT_EQ(text_of(tree.app() / "web/package.json"), "{\"name\": \"web\"}");
    fs::remove(tree.app() / "web/package.json");
    ASSERT_TRUE(build());
    EXPECT_FALSE(fs::exists(tree.app() / "web/package.json"));
}

TEST_F(release_builder_test, OneBuildAtATimeOnAnAppFolder)
{
    // Another holder of the folder's lock, as another program on the same tree would be.
    const int other = ::open(tree.app().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // flock belongs to the open file description, so this second open of the folder conflicts with
    // the builder's own even within one process.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    tree.toolchain({.debs = {"a.deb"}});
    EXPECT_EQ(build().error(), release_busy_message);
    expect_version_files_untouched();
    EXPECT_TRUE(tree.lines().empty());
    EXPECT_FALSE(fs::exists(tree.releases()));
    EXPECT_FALSE(fs::exists(tree.app() / ".attempts"));
    ::close(other);

    // The toolchain holds the lock's handle as descriptor 3; the lock ends with the build.
    tree.toolchain({.before_exit = "readlink /proc/$$/fd/3 > .fd3", .debs = {"a.deb"}});
    // The script reads its own descriptor 3 through /proc, where the link names the opened app
    // folder.
    ASSERT_TRUE(build());
    EXPECT_EQ(text_of(tree.app() / ".fd3"), tree.app().string() + "\n");
    // Would answer release_busy_message if a handle from the previous build were still open.
    ASSERT_TRUE(build());
}

// A process the toolchain leaves behind keeps the lock: no second build and
// no start-up restore run beside it; once it ends, both may.
TEST_F(release_builder_test, TheLockLivesAsLongAsAnyProcessOfTheBuild)
{
    // The orphan becomes ours to reap, for this test only.
    struct subreaper {
        // Once the toolchain's shell exits, the kernel hands its orphan to the nearest subreaper,
        // so waitpid below can wait for it. The destructor undoes the setting also when an ASSERT
        // leaves the test early.
        subreaper() { EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
        ~subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } const reaper;
    // The pid is written before the toolchain exits, not by the orphan, which
    // a busy machine may not have run yet when the build returns.
    tree.toolchain({.before_exit = "sh -c 'while [ ! -e go ]; do sleep 0.05; done' "
                                   "</dev/null >/dev/null 2>&1 & echo $! > orphan.pid",
                    .debs = {"a.deb"}});
    ASSERT_TRUE(build());
    const pid_t orphan = std::stoi(text_of(tree.app() / "orphan.pid"));
    // The first build has returned, but the orphan inherited descriptor 3, and a flock lasts until
    // the last copy of its descriptor is closed.
    EXPECT_EQ(build().error(), release_busy_message);

    // A journal as a killed run leaves it: not acted on while the lock is held.
    put(tree.app() / "packaging/host-config.json", "{\n  \"version\": \"0.1.9\"\n}\n");
    ASSERT_TRUE(write_release_journal(
        tree.releases(), {"0.1.9", "0.1.8", "{\n  \"version\": \"0.1.8\"\n}\n", std::nullopt}));
    restore_interrupted_release(tree.context(), tree.log());
    EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"),
              "{\n  \"version\": \"0.1.9\"\n}\n");

    // Ends the orphan's polling loop. The waitpid that follows is needed because the loop may
    // sleep another 50 ms and would hold the lock until then.
    put(tree.app() / "go", "");
    int status = 0;
    ASSERT_EQ(::waitpid(orphan, &status, 0), orphan);
    restore_interrupted_release(tree.context(), tree.log());
    EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"),
              "{\n  \"version\": \"0.1.8\"\n}\n");
    EXPECT_FALSE(fs::exists(release_journal_path(tree.releases())));
    EXPECT_EQ(tree.lines().back(),
              "warn|↩️ Bản 0.1.9 chưa đóng gói xong (chương trình bị tắt giữa "
              "chừng) — đã trả phiên bản về 0.1.8.");
    // Free again; this build leaves no orphan that a later test could find
    // ending among its own children.
    tree.toolchain({.debs = {"a.deb"}});
    ASSERT_TRUE(build());
}

// Start-up leaves alone a journal whose build was recorded or whose version
// file no longer holds the bumped version, and removes it.
TEST_F(release_builder_test, StartUpRestoresOnlyAnUnrecordedBump)
{
    tree.toolchain({.debs = {"a.deb"}});
    ASSERT_TRUE(build()); // 0.1.8 recorded
    const std::string recorded = text_of(tree.app() / "packaging/host-config.json");
    const auto lines = tree.lines().size();
    // In the first pair the history already holds 0.1.8, so that build was finished. In the second
    // 0.1.9 has no record, but the version file still says 0.1.8, so there is no bump to undo.
    for (const auto& [version, previous] : {std::pair{"0.1.8", "0.1.7"}, {"0.1.9", "0.1.8"}}) {
        ASSERT_TRUE(write_release_journal(
            tree.releases(), {version, previous,
                              *replace_version_field(sample_host_config, previous), std::nullopt}));
        restore_interrupted_release(tree.context(), tree.log());
        EXPECT_EQ(text_of(tree.app() / "packaging/host-config.json"), recorded) << version;
        EXPECT_FALSE(fs::exists(release_journal_path(tree.releases())));
    }
    // Dropping such a journal is silent; the count was taken after the build, which logs lines of
    // its own.
    EXPECT_EQ(tree.lines().size(), lines);
}

// The program's exit ends the toolchain's whole process group, puts both
// version files back and records nothing; no build starts afterwards.
TEST_F(release_builder_test, ExitStopsARunningBuild)
{
    // The shell waits on a background sleep, so ending the shell alone would leave a process
    // behind. The started file tells the test that the script is running.
    tree.toolchain({.before_exit = "sleep 600 & touch started; wait", .debs = {"a.deb"}});
    auto context = tree.context();
    context.stopper = std::make_shared<release_stopper>();
    std::expected<release_record, std::string> outcome;
    std::thread running([&] { outcome = run_release_build(context, "", tree.log()); });
    // Stopping before the toolchain runs would test the refusal at the start instead, which the
    // last line of this test covers.
    while (!fs::exists(tree.app() / "started")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    context.stopper->stop_all();
    // The join comes before outcome and the log are read, since the other thread writes both.
    running.join();
    EXPECT_EQ(outcome.error(), release_stopped_message);
    expect_version_files_untouched();
    // Unlike a failed build, a stopped one leaves no record.
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(fs::exists(release_journal_path(tree.releases())));
    EXPECT_EQ(tree.lines().back(), "warn|" + std::string(release_stopped_message));
    EXPECT_EQ(text_of(tree.app() / ".attempts"), "1\n"); // no retry
    // stop_all has a lasting effect: a later build with the same stopper is refused with the same
    // message.
    EXPECT_EQ(run_release_build(context, "", tree.log()).error(), release_stopped_message);
}

TEST_F(release_builder_test, AClockBeforeTheEpochRecordsZero)
{
    tree.toolchain({.debs = {"a.deb"}});
    auto context = tree.context();
    // One hour before the epoch is -3'600'000 ms, which would become a huge number if it were
    // stored as unsigned; 0 is recorded instead.
    context.wall_now = [] {
        return std::chrono::system_clock::time_point{} - std::chrono::hours(1);
    };
    EXPECT_EQ(run_release_build(context, "", tree.log())->timestamp_ms, 0u);
}

} // namespace
} // namespace quillamo::workspace
