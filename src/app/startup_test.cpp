// The non-GUI start-up: AppState, preload, setup hook; and the
// application-data folder of the environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <utility>

#include "ai/credentials.hpp"
#include "ai/model_stats.hpp"
#include "app/app_paths.hpp"
#include "app/startup.hpp"
#include "app/testing/scoped_env.hpp"
#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/file_io.hpp"
#include "bridge/studio_log.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "generation/lesson_generation.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"
#include "packs/cache.hpp"
#include "workspace/release_builder.hpp"
#include "workspace/release_history.hpp"
#include "workspace/release_journal.hpp"

namespace quillamo {
namespace {

using testing::scoped_env;
using testing::temp_folder;
using testing::test_app_handle;
namespace fs = std::filesystem;

// One entry caught from the log, with the text copied.
struct recorded {
    log_level level;
    std::string message;
};

// Writes the smallest pack that opens: the eight signature bytes, the manifest's length in four
// bytes, then the manifest with no entries. For grade "g2" the manifest has 39 characters, so the
// length bytes are 27 00 00 00 in hexadecimal and the file is 51 bytes long.
void write_pack(const fs::path& path, std::string_view grade)
{
    const std::string manifest =
        R"({"version":1,"grade":")" + std::string(grade) + R"(","entries":{}})";
    std::string bytes = "ZEBPACK1";
    const auto len = static_cast<std::uint32_t>(manifest.size());
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the byte order of the machine running the test.
        bytes += static_cast<char>((len >> (8 * i)) & 0xff);
    }
    bytes += manifest;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

// XDG_DATA_HOME comes first, then .local/share below HOME; with neither there is an error and no
// guess.
TEST(AppPaths, XdgDataHomeElseHome)
{
    {
        scoped_env xdg("XDG_DATA_HOME", "/x/data");
        scoped_env home("HOME", "/home/u");
        EXPECT_EQ(app_data_dir_from_env().value(), fs::path("/x/data/com.merrowlane.app.release"));
    }
    {
        scoped_env xdg("XDG_DATA_HOME", std::nullopt);
        scoped_env home("HOME", "/home/u");
        EXPECT_EQ(app_data_dir_from_env().value(),
                  fs::path("/home/u/.local/share/com.merrowlane.app.release"));
    }
    {
        // Empty must count as unset. Taken as a folder, it would give a relative path here in
        // place of the error.
        scoped_env xdg("XDG_DATA_HOME", "");
        scoped_env home("HOME", std::nullopt);
        EXPECT_EQ(app_data_dir_from_env().error(), "unknown path");
    }
}

// The default data folder keeps the plain identifier (the desktop entry's);
// every other folder has an id of its own, the same however it is spelled.
TEST(AppPaths, DesktopApplicationIdPerDataFolder)
{
    const scoped_env home("HOME", "/home/u");
    EXPECT_EQ(desktop_application_id("/home/u/.local/share/com.merrowlane.app.release"),
              "com.merrowlane.app.release");
    // The extra "." step must not make the default folder look like another one.
    EXPECT_EQ(desktop_application_id("/home/u/.local/./share/com.merrowlane.app.release"),
              "com.merrowlane.app.release");
    // Ends like the default folder but lies elsewhere, so the last path component alone cannot
    // decide the id.
    const std::string other = desktop_application_id("/tmp/t1/data/com.merrowlane.app.release");
    EXPECT_TRUE(
        std::regex_match(other, std::regex(R"(com\.merrowlane\.app\.release\.h[0-9a-f]{16})")))
        << other;
    // A doubled slash is the same folder and must give the same id; below, another parent must
    // give another.
    EXPECT_EQ(desktop_application_id("/tmp/t1//data/com.merrowlane.app.release"), other);
    EXPECT_NE(desktop_application_id("/tmp/t2/data/com.merrowlane.app.release"), other);
}

// A second start through a link must find the first: the id follows the
// folder the links lead to, made or not yet, the default folder's included.
TEST(AppPaths, DesktopApplicationIdFollowsLinks)
{
    const temp_folder dir;
    const fs::path real = dir.path() / "real";
    const fs::path link = dir.path() / "link";
    fs::create_directories(real / ".local" / "share");
    fs::create_symlink(real, link);
    const auto data = [](const fs::path& home) {
        return home / ".local" / "share" / "com.merrowlane.app.release";
    };
    // Taken while the data folder does not exist yet; the later checks compare against it.
    const std::string before_made = desktop_application_id(data(real));
    EXPECT_EQ(desktop_application_id(data(link)), before_made);
    // Goes through the link and back up with "..", so both have to be resolved to reach the same
    // folder.
    EXPECT_EQ(desktop_application_id(link / ".local" / ".." / ".local" / "share" /
                                     "com.merrowlane.app.release"),
              before_made);
    // Making the folder must not change its id: otherwise a second start would miss a first one
    // that had just created it.
    fs::create_directory(data(real));
    EXPECT_EQ(desktop_application_id(data(link)), before_made);
    EXPECT_EQ(desktop_application_id(data(real)), before_made);
    // HOME does not point at this folder yet, so it is not the default one and gets an id of its
    // own.
    EXPECT_NE(before_made, "com.merrowlane.app.release");

    // Tries the four pairings of HOME and data folder, each spelled directly or through the link.
    // The default folder has to be recognised in all of them, so both sides must be resolved
    // before they are compared.
    for (const fs::path& home : {real, link}) {
        const scoped_env as_home("HOME", home.string());
        for (const fs::path& spelled : {real, link}) {
            EXPECT_EQ(desktop_application_id(data(spelled)), "com.merrowlane.app.release")
                << "HOME " << home << ", folder through " << spelled;
        }
    }
}

TEST(AppPaths, AppDirIsTheSourceTreeUnlessTheSeamNamesAnAbsoluteFolder)
{
    // Without this variable there is nothing to compare with, so the test stops here instead of
    // building a path from null.
    const char* recorded = std::getenv("QUILLAMO_SOURCE_DIR"); // set by CTest
    ASSERT_NE(recorded, nullptr);
    const fs::path source = recorded;
    // Unset, empty, relative and the bare root are all passed over in favour of the source tree.
    for (const std::optional<std::string>& ignored :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"rel/app"}, std::optional<std::string>{"/"}}) {
        scoped_env seam("QUILLAMO_APP_DIR", ignored);
        EXPECT_EQ(app_dir_from_env(), source) << ignored.value_or("(unset)");
    }
    // An absolute folder is taken, and comes back without its "." step.
    scoped_env seam("QUILLAMO_APP_DIR", "/tmp/w/./app");
    EXPECT_EQ(app_dir_from_env(), fs::path("/tmp/w/app"));
}

TEST(AppPaths, R2LoopbackPortSeam)
{
    // 0 and 65536 lie just outside the accepted range. The others hold something besides digits: a
    // trailing letter, a leading space, a sign. The whole text has to be a number, so nothing is
    // trimmed or cut off.
    for (const char* ignored : {"", "0", "65536", "12a", " 80", "-1"}) {
        scoped_env seam("QUILLAMO_R2_LOOPBACK_PORT", ignored);
        EXPECT_EQ(r2_loopback_port_from_env(), std::nullopt) << ignored;
    }
    scoped_env seam("QUILLAMO_R2_LOOPBACK_PORT", "8123");
    EXPECT_EQ(r2_loopback_port_from_env(), 8123);
}

TEST(Startup, CreatesTheStateWithItsClients)
{
    auto state = create_app_state();
    ASSERT_TRUE(state.has_value()) << state.error();
    const auto& s = **state;
    // Asserted and not just expected, since the lines below go through both pointers.
    ASSERT_TRUE(s.http_client && s.download_client);
    EXPECT_EQ(s.http_client->options().total_timeout, std::chrono::seconds(120));
    // The general client has a total limit only; the download client also limits the time to
    // connect.
    EXPECT_FALSE(s.http_client->options().connect_timeout.has_value());
    EXPECT_EQ(s.download_client->options().connect_timeout, std::chrono::seconds(15));
    EXPECT_EQ(s.download_client->options().total_timeout, std::chrono::seconds(600));
    // A new state starts with empty maps; packs and statistics come from later start-up steps.
    EXPECT_TRUE((*state)->packs.names().empty());
    EXPECT_TRUE((*state)->model_stats.snapshot().empty());
}

TEST(Startup, TheAiServiceAddressIsASetting)
{
    // An empty setting has to behave like none, or requests would go to an address without a host.
    for (const std::optional<std::string>& unset :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        scoped_env setting("QUILLAMO_AI_BASE_URL", unset);
        const auto state = create_app_state();
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ((*state)->ai_service.base_url, "https://aiplatform.googleapis.com");
        EXPECT_EQ((*state)->ai_service.timeout, std::chrono::seconds(120));
    }
    // The address is read at each creation of a state, so a change shows in the next one without a
    // restart of the process.
    scoped_env setting("QUILLAMO_AI_BASE_URL", "http://127.0.0.1:8123");
    EXPECT_EQ((*create_app_state())->ai_service.base_url, "http://127.0.0.1:8123");
}

// Gives each test a fresh state and a log whose entries can be inspected.
class preload_test : public ::testing::Test {
protected:
    // Declared before `log`, whose callback writes here: members are built in this order and
    // destroyed in reverse, so the vector is there for as long as the log is.
    std::vector<recorded> entries;
    diagnostic_log log{[this](log_level level, std::string_view message) {
        // Copies the text, as the view need not stay valid after the call.
        entries.push_back({level, std::string(message)});
    }};
    app_state state;
};

TEST_F(preload_test, NotSetOrNotUnicode)
{
    // The byte ff cannot occur in UTF-8, so the second value has to be treated like the first.
    for (const auto& value : {std::optional<std::string>{}, std::optional<std::string>{"\xff"}}) {
        // The fixture lives through both rounds, so the first round's entry would spoil the count.
        entries.clear();
        scoped_env env("ZEB_PACKS_DIR", value);
        // The third argument is left at its default, an empty path: there is no shipped folder to
        // fall back on.
        preload_packs(state, log);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, log_level::info);
        EXPECT_EQ(entries[0].message, "Chưa đặt ZEB_PACKS_DIR và không có gói nội dung cài sẵn: "
                                      "ứng dụng chạy không có gói nội dung nào");
        EXPECT_TRUE(state.packs.names().empty());
    }
}

TEST_F(preload_test, LoadsWhatIsThereAndReportsDamage)
{
    temp_folder dir;
    write_pack(dir.path() / "g2.pack", "g2");
    write_pack(dir.path() / "common.pack", "common");
    // Seven bytes, so even the signature of eight does not fit.
    std::ofstream(dir.path() / "g3.pack") << "damaged";
    ASSERT_EQ(::mkfifo((dir.path() / "g4.pack").c_str(), 0600), 0); // refused, never waited on
    scoped_env env("ZEB_PACKS_DIR", dir.path().string());
    preload_packs(state, log);

    // Six names are tried and four leave an entry. g1 and g5 have no file and are passed over in
    // silence; g2, g3, g4 and common follow in the order of the preload list.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, log_level::info);
    EXPECT_EQ(entries[0].message, "[content_pack] đã nạp g2.pack");
    EXPECT_EQ(entries[1].level, log_level::error);
    EXPECT_TRUE(entries[1].message.starts_with("[content_pack] lỗi nạp g3.pack: "))
        << entries[1].message;
    // Longer than its fixed part, so a reason really follows the colon. The wording is left open.
    EXPECT_GT(entries[1].message.size(), std::string("[content_pack] lỗi nạp g3.pack: ").size());
    EXPECT_EQ(entries[2].message, "[content_pack] lỗi nạp g4.pack: not a regular file");
    EXPECT_EQ(entries[3].message, "[content_pack] đã nạp common.pack");
    auto names = state.packs.names();
    // Sorted first, so the test does not depend on the order in which the map gives its names.
    std::sort(names.begin(), names.end());
    // The two refused packs must not leave a name behind.
    EXPECT_EQ(names, (std::vector<std::string>{"common", "g2"}));
}

// Also covers the case where neither source exists, which has to end in one entry and no error.
TEST_F(preload_test, WithoutTheVariableTheShippedFolderIsRead)
{
    temp_folder shipped;
    write_pack(shipped.path() / "g1.pack", "g1");
    scoped_env env("ZEB_PACKS_DIR", std::nullopt);
    preload_packs(state, log, shipped.path());
    EXPECT_EQ(state.packs.names(), (std::vector<std::string>{"g1"}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "[content_pack] đã nạp g1.pack");

    entries.clear();
    // The pack loaded above is still in the state, so this part looks at the log alone.
    preload_packs(state, log, shipped.path() / "missing"); // a build that ships none
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].message.starts_with("Chưa đặt ZEB_PACKS_DIR")) << entries[0].message;
}

TEST_F(preload_test, TheVariableWinsOverTheShippedFolder)
{
    temp_folder named;
    temp_folder shipped;
    write_pack(named.path() / "g2.pack", "g2");
    write_pack(shipped.path() / "g1.pack", "g1");
    scoped_env env("ZEB_PACKS_DIR", named.path().string());
    preload_packs(state, log, shipped.path());
    // g2 alone: the two folders are not merged, even though g1 exists only in the shipped one.
    EXPECT_EQ(state.packs.names(), (std::vector<std::string>{"g2"}));
}

// An empty value is set, and differs from an unset one: the pack names are then looked up relative
// to the current folder.
TEST_F(preload_test, EmptyValueMeansTheCurrentFolder)
{
    temp_folder dir;
    write_pack(dir.path() / "g1.pack", "g1");
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // expectation.
    const auto previous = fs::current_path();
    fs::current_path(dir.path());
    {
        scoped_env env("ZEB_PACKS_DIR", "");
        preload_packs(state, log);
    }
    fs::current_path(previous);
    EXPECT_EQ(state.packs.names(), (std::vector<std::string>{"g1"}));
}

TEST(SetupHook, ReplacesTheStatisticsWithTheLoadedMap)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    app_state state;
    // An entry that no file holds. It must be gone afterwards, which shows that the map is
    // replaced and not merged.
    state.model_stats.replace({{"stale", {1, 1}}});
    setup_app(app, state, bridge::command_access::learner); // no file: an empty map
    EXPECT_TRUE(state.model_stats.snapshot().empty());

    std::ofstream(dir.path() / "model_stats.json") << R"({"m":{"success":2,"fail":3}})";
    setup_app(app, state, bridge::command_access::learner);
    const auto map = state.model_stats.snapshot();
    ASSERT_EQ(map.size(), 1u);
    // Successes first, then failures, as in the file above.
    EXPECT_EQ(map.at("m"), (ai::model_stat{2, 3}));

    // A pipe in the statistics file's place reads as no file, at once.
    fs::remove(dir.path() / "model_stats.json");
    ASSERT_EQ(::mkfifo((dir.path() / "model_stats.json").c_str(), 0600), 0);
    setup_app(app, state, bridge::command_access::learner);
    EXPECT_TRUE(state.model_stats.snapshot().empty());
}

TEST(SetupHook, RemovesTemporaryFilesOfKilledRunsFromTheFoldersItWrites)
{
    temp_folder dir;
    temp_folder workspace;
    // Points the workspace at a temporary folder, so the sweep does not reach into the real source
    // tree.
    scoped_env seam("QUILLAMO_APP_DIR", (workspace.path() / "app").string());
    test_app_handle app(dir.path());
    app_state state;
    // One folder for each kind of place the program writes to. Two of them, the image folder and
    // the version's own, are found only by going below a listed folder.
    const std::vector<fs::path> folders{dir.path(),
                                        dir.path() / "user-content" / "avatar",
                                        dir.path() / "content_packs",
                                        workspace.path(),
                                        workspace.path() / ".release-staging",
                                        workspace.path() / "content",
                                        workspace.path() / "content" / "assets" / "images" / "1.1",
                                        dir.path() / "logs",
                                        workspace.path() / "releases" / "0.1.8",
                                        workspace.path() / "app" / "packaging",
                                        workspace.path() / "app" / "web"};
    std::vector<temp_file> running;
    for (const auto& folder : folders) {
        fs::create_directories(folder);
        // The result is dropped within the statement, so its file stays behind with nobody holding
        // it.
        ASSERT_TRUE(make_temp_beside(folder / "killed")); // closed at once, as by a kill
        // Kept in the vector, so these files are still held during the sweep, like those of
        // another running program.
        running.push_back(make_temp_beside(folder / "running").value());
    }
    // A partial download is no temporary file of the atomic writer and has to survive, so that it
    // can be resumed.
    std::ofstream(dir.path() / "content_packs" / "g1.pack.partial") << "resumable";
    setup_app(app, state, bridge::command_access::authoring);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(folders[i])) {
            // Some of these folders contain others from the list; only files are counted.
            if (entry.is_regular_file()) {
                left.push_back(entry.path());
            }
        }
        // What remains is the held file, and in content_packs the partial download as well: two
        // there, one elsewhere.
        EXPECT_EQ(left.size(), folders[i].filename() == "content_packs" ? 2U : 1U) << folders[i];
        EXPECT_TRUE(fs::exists(running[i].path)) << folders[i];
    }
}

// The data folder may be reached through a link; nothing below it is
// followed: a link at a swept folder, or at a folder on its way, leads to
// files of someone else's that merely look like ours.
TEST(SetupHook, TheSweepFollowsNoLinkBelowTheDataFolder)
{
    temp_folder dir;
    // The workspace lies beside the data folder, so its own sweep cannot touch the files checked
    // here.
    scoped_env seam("QUILLAMO_APP_DIR", (dir.path() / "studio" / "app").string());
    const auto data = dir.path() / "data";
    const auto data_link = dir.path() / "data-link";
    const auto outside = dir.path() / "outside";
    fs::create_directories(data);
    fs::create_directory_symlink(data, data_link);
    // Leaves an abandoned temporary file in `folder` and gives back its path. The handle is closed
    // when the lambda returns, so the sweep may take the file if it gets there.
    const auto stale_in = [](const fs::path& folder) {
        fs::create_directories(folder);
        auto temp = make_temp_beside(folder / "file");
        EXPECT_TRUE(temp) << folder;
        return temp ? temp->path : fs::path();
    };
    // Puts a link at `relative` below the data folder. The folders above it are real ones, so the
    // link is the only thing that can lead the sweep outside.
    const auto link = [&](const fs::path& relative, const fs::path& to) {
        fs::create_directories((data / relative).parent_path());
        fs::create_directory_symlink(to, data / relative);
    };
    app_state state;
    std::vector<fs::path> theirs;
    // The first file lies directly in the data folder. It has to go although the folder itself is
    // opened through a link.
    std::vector<fs::path> ours{stale_in(data)};

    // A link at each swept folder.
    const fs::path swept[] = {"learner-backups", "user-content/avatar", "logs", "content_packs",
                              "webview/data/localstorage"};
    for (const auto& relative : swept) {
        // For "logs" this is outside/at/logs, holding a file that looks just like one of ours.
        const auto target = outside / "at" / relative;
        theirs.push_back(stale_in(target));
        link(relative, target);
    }
    // First round: the last step of each path is the link.
    setup_app(test_app_handle(data_link), state, bridge::command_access::learner);
    for (const auto& relative : swept) {
        // Removes the link and leaves its target, so the files outside can still be checked at the
        // end.
        fs::remove(data / relative);
    }

    // A link on the way to them, and the folders reached through it swept as ours.
    for (const auto& [on_the_way, below] : {std::pair<fs::path, fs::path>{"user-content", "avatar"},
                                            {"webview", "data/localstorage"}}) {
        // Second round: the link is higher up. For "webview" the file lies in
        // outside/way/webview/data/localstorage, and only the first step of the way to it is a
        // link.
        theirs.push_back(stale_in(outside / "way" / on_the_way / below));
        // The first round left a real folder of this name, which has to make room for the link.
        fs::remove_all(data / on_the_way);
        link(on_the_way, outside / "way" / on_the_way);
    }
    // These are real folders now, with files to remove. Without them the test would also pass if
    // the sweep did nothing.
    for (const fs::path relative : {"learner-backups", "logs", "content_packs"}) {
        ours.push_back(stale_in(data / relative));
    }
    setup_app(test_app_handle(data_link), state, bridge::command_access::learner);

    for (const auto& file : theirs) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    for (const auto& file : ours) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
}

// A killed release build's journal is read by authoring starts alone: a
// learner's start leaves the workspace as it finds it.
TEST(SetupHook, OnlyAnAuthoringStartPutsBackAKilledBuildsVersion)
{
    temp_folder dir;
    const auto app = dir.path() / "studio" / "app";
    scoped_env seam("QUILLAMO_APP_DIR", app.string());
    const auto config = app / "packaging" / "host-config.json";
    fs::create_directories(config.parent_path());
    // The bumped version, as a killed build leaves it; the journal below holds the text to put
    // back.
    std::ofstream(config) << R"({"version": "0.1.8"})";
    const auto releases = dir.path() / "studio" / "releases";
    ASSERT_TRUE(workspace::write_release_journal(
        releases, {"0.1.8", "0.1.7", R"({"version": "0.1.7"})", std::nullopt}));
    const auto read = [](const fs::path& path) { return read_file(path).value_or("<missing>"); };
    const auto data = dir.path() / "data";
    app_state state;

    // The learner's start comes first, so that the authoring start finds the journal still there.
    setup_app(test_app_handle(data), state, bridge::command_access::learner);
    EXPECT_EQ(read(config), R"({"version": "0.1.8"})");
    EXPECT_TRUE(fs::exists(workspace::release_journal_path(releases)));
    // Not even the studio log may appear, since nothing was restored.
    EXPECT_FALSE(fs::exists(bridge::studio_log_path(data)));

    setup_app(test_app_handle(data), state, bridge::command_access::authoring);
    EXPECT_EQ(read(config), R"({"version": "0.1.7"})");
    // The journal goes once the version is back, so the next authoring start has nothing left to
    // restore.
    EXPECT_FALSE(fs::exists(workspace::release_journal_path(releases)));
    EXPECT_NE(read(bridge::studio_log_path(data)).find("đã trả phiên bản về 0.1.7."),
              std::string::npos);
}

// Every file written through a temporary file beside it has its folder on the
// start-up sweep's list.
TEST(SetupHook, EveryAtomicWritersFolderIsSwept)
{
    temp_folder dir;
    const fs::path data = dir.path() / "data";
    const test_app_handle app(data);
    const workspace::workspace_paths workspace(dir.path() / "studio" / "app");
    const auto release = workspace::make_release_context(workspace);
    const auto releases = workspace.releases_dir();
    // A new writer of atomic files belongs in this list; if its folder is then missing from
    // temp_file_folders, the check below names it.
    const std::vector<fs::path> written{
        ai::credentials_path(app).value(),
        data / "backend_config.json",
        ai::model_stats_path(app).value(),
        workspace::avatar_path(app, "p", "png").value(),
        packs::packs_dir(app).value() / "g1.pack",
        data / "logs" / generation::rejected_lesson_file_name,
        learner_data::store_paths_in(data).database,
        learner_data::store_paths_in(data).copies / learner_data::copy_name(1, 0),
        workspace.lesson_file_path("bai-1"),
        workspace.lesson_image_path("bai-1", 0, 1, 2),
        workspace.money_image_path(1000),
        workspace.tips_file_path(),
        workspace.svg_library_path(),
        workspace.shop_file_path(),
        workspace.stories_file_path(),
        workspace.dev_app_config_path(),
        workspace.staging_app_config_path(),
        workspace::release_history_path(releases),
        workspace::release_journal_path(releases),
        releases / "0.1.8" / "quillamo_0.1.8_amd64.deb",
        release.app_dir / release.host_config,
        release.app_dir / release.package_manifest,
    };
    // Only paths are compared: none of these files or folders has to exist.
    const auto folders = temp_file_folders(data, workspace);
    for (const auto& file : written) {
        const auto folder = file.parent_path();
        // A folder counts as swept when it is an entry itself, which gives ".", or when it lies
        // below an entry swept with its subfolders. From content, the folder
        // content/assets/images/1.1 gives "assets/images/1.1" and counts, while releases gives
        // "../releases" and does not. An empty result means that the paths cannot be related.
        const bool swept = std::ranges::any_of(folders, [&](const temp_file_folder& entry) {
            const auto relative =
                folder.lexically_relative((entry.base / entry.relative).lexically_normal());
            return relative == "." ||
                   (entry.with_subfolders && !relative.empty() && *relative.begin() != "..");
        });
        EXPECT_TRUE(swept) << folder;
    }
}

// A start that holds the data home keeps aside a notice file that is no
// notice, and leaves a notice; the window's leaves both to its storage gate,
// which may be recording a notice meanwhile.
TEST(SetupHook, ANoticeFileThatIsNoNoticeIsKeptAsideUnlessTheWindowsGateDoesIt)
{
    temp_folder dir;
    scoped_env seam("QUILLAMO_APP_DIR", (dir.path() / "studio" / "app").string());
    const auto data = dir.path() / "data";
    const auto notice = learner_data::store_paths_in(data).notice;
    // Counts by the start of the name, since what follows it changes with the time of the run.
    const auto aside_count = [&data] {
        return std::ranges::count_if(fs::directory_iterator(data), [](const auto& entry) {
            return entry.path().filename().string().starts_with(
                "learner-storage-notice.json.damaged-");
        });
    };
    const std::string true_notice =
        R"({"id":"a","cause":"missing","restored_from_ms":-1,"kept_aside_in":null})";
    // The same steps for both kinds of start; only page_keeps_learner_store differs.
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "the window" : "another start");
        // Starts each round from an empty folder, so a file kept aside earlier is not counted
        // again.
        fs::remove_all(data);
        fs::create_directories(data);
        app_state state;
        state.page_keeps_learner_store = window;
        // A proper notice has to stay where it is in both rounds.
        std::ofstream(notice) << true_notice;
        setup_app(test_app_handle(data), state, bridge::command_access::learner);
        EXPECT_TRUE(fs::exists(notice));
        // Valid JSON but no object, so being parseable is not enough to pass as a notice.
        std::ofstream(notice) << "[]";
        setup_app(test_app_handle(data), state, bridge::command_access::learner);
        // In the window's round the file stays and nothing is set aside; in the other it has
        // moved, leaving one file kept aside.
        EXPECT_EQ(fs::exists(notice), window);
        EXPECT_EQ(aside_count(), window ? 0 : 1);
    }
}

// The application-data folder is private whoever creates it, and one found
// wider is narrowed at start-up.
TEST(SetupHook, TheDataFolderIsPrivate)
{
    // Keeps the special bits along with the permission bits, so a stray one would show up as a
    // difference from 0700.
    const auto mode_of = [](const fs::path& folder) {
        struct stat info {};
        EXPECT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        return info.st_mode & 07777;
    };
    temp_folder dir;
    const auto data = dir.path() / "nested" / "data";
    // The parent is missing too, so the call has to make both levels.
    ASSERT_TRUE(create_data_folder(data));
    EXPECT_EQ(mode_of(data), 0700u);
    // For the parent only the owner's own access is checked; what others may do there is left
    // open.
    EXPECT_EQ(mode_of(data.parent_path()) & 0700, 0700u);

    // The pack cache and the statistics writer, each first.
    const test_app_handle cache_first(dir.path() / "cache-first");
    // Asking for the pack folder creates the data folder on the way, and this must not leave it
    // wider than create_data_folder would.
    ASSERT_TRUE(packs::packs_dir(cache_first));
    EXPECT_EQ(mode_of(dir.path() / "cache-first"), 0700u);
    ai::model_stats_store stats;
    test_app_handle emitting(dir.path() / "stats-first");
    // Recording one outcome writes the statistics file, the first thing in this data folder.
    ai::record_model_outcome(emitting, stats, "m", true);
    EXPECT_EQ(mode_of(dir.path() / "stats-first"), 0700u);

    ::chmod(data.c_str(), 0755);
    temp_folder workspace;
    scoped_env seam("QUILLAMO_APP_DIR", (workspace.path() / "app").string());
    app_state state;
    setup_app(test_app_handle(data), state, bridge::command_access::learner);
    // Was 0755 just before, so the start itself narrowed it.
    EXPECT_EQ(mode_of(data), 0700u);
}

} // namespace
} // namespace quillamo
