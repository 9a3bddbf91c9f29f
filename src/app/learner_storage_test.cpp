// The storage gate of the desktop window and the learner storage commands.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>

#include <fmt/format.h>

#include "app/learner_storage.hpp"
#include "app/learner_storage_commands.hpp"
#include "app/testing/scoped_env.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/socket_file.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo {
namespace {

using learner_data::testing::file_bytes;
using learner_data::testing::write_bytes;
using learner_data::testing::write_items;
using testing::scoped_env;
using testing::temp_folder;
using testing::test_app_handle;
using json = nlohmann::json;

// `line` with its time of day (hh:mm:ss) put back as "{}".
std::string without_time(const std::string& line)
{
    return std::regex_replace(line, std::regex("\\d\\d:\\d\\d:\\d\\d"), "{}");
}

class learner_storage_test : public ::testing::Test {
protected:
    temp_folder dir;
    std::filesystem::path data = dir.path() / "data";
    test_app_handle app{data};
    app_state state;
    diagnostic_log log;
    learner_data::store_paths paths = learner_data::store_paths_in(data);
    scoped_env seams{"QUILLAMO_TEST_SEAMS", "1"};
    std::vector<bridge::command_entry> rows = learner_storage_commands(app, state);

    void SetUp() override { state.page_keeps_learner_store = true; }

    bridge::command_result run(std::string_view name, const std::string& args = "null")
    {
        for (const auto& row : rows) {
            if (row.name == name) {
                return row.run(bridge::payload{json::parse(args)});
            }
        }
        ADD_FAILURE() << name;
        return std::unexpected(std::string("no row"));
    }

    std::string status() { return run("learner_storage_status").value().dump(); }

    std::optional<storage_fault>
    gate_fault(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        return open_learner_storage(data, state, log, wait);
    }

    std::optional<std::string> open_gate(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        const auto fault = gate_fault(wait);
        return fault ? std::optional(fault->text) : std::nullopt;
    }

    std::size_t copies() { return learner_data::list_copies(paths.copies).size(); }

    json notice() { return json(run("learner_storage_status").value().at("notice")); }
};

TEST_F(learner_storage_test, TheStatusNamesWhatTheCheckFinds)
{
    const auto fault_file = dir.path() / "fault";
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {std::nullopt, "ok"},    {"disk_full", "disk_full"},  {"read_only", "read_only"},
        {"anything else", "ok"}, {fault_file.string(), "ok"}, // no such file yet
    };
    for (const auto& [fault, saving] : cases) {
        const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault);
        EXPECT_EQ(status(), R"({"saving":")" + saving + R"(","notice":null,"kept_copies":[]})")
            << fault.value_or("none");
    }
    // The file form is read at each call, so a test clears the fault while the program runs.
    const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault_file.string());
    std::ofstream(fault_file) << "read_only\n";
    EXPECT_EQ(status(), R"({"saving":"read_only","notice":null,"kept_copies":[]})");
    std::filesystem::remove(fault_file);
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");
    // Without QUILLAMO_TEST_SEAMS=1 the seam is not there.
    const scoped_env no_seams("QUILLAMO_TEST_SEAMS", std::nullopt);
    const scoped_env disk_full("QUILLAMO_STORAGE_FAULT", "disk_full");
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");
}

TEST_F(learner_storage_test, TheGateKeepsThePageClosedAndWritesNothingWhileAFaultStands)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    const std::string before = file_bytes(paths.database);
    const std::string disk_full =
        fmt::format(disk_full_text, 16, 0) + "\n" + fmt::format(data_folder_line, data.string());
    const std::string read_only =
        std::string(read_only_text) + "\n" +
        fmt::format(data_folder_line, paths.database.parent_path().string());
    for (const auto& [fault, text] :
         {std::pair{"disk_full", disk_full}, std::pair{"read_only", read_only}}) {
        const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault);
        EXPECT_EQ(open_gate(), text);
    }
    EXPECT_FALSE(std::filesystem::exists(paths.copies));
    EXPECT_EQ(file_bytes(paths.database), before);
    EXPECT_FALSE(std::filesystem::exists(learner_data::wal_file(paths.database)));

    EXPECT_EQ(open_gate(), std::nullopt);
    EXPECT_EQ(copies(), 1u);
}

// "Thử lại" that finds the fault shown before says when it looked again; a
// fault of another kind shows its own text instead.
TEST_F(learner_storage_test, AFaultFoundAgainSaysWhenItWasCheckedAgain)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    learner_storage_gate gate(state, log);
    const struct {
        std::optional<std::string> fault;
        std::optional<std::string> still_line; // nothing when the page may open
    } checks[] = {
        {"disk_full", ""},
        {"disk_full", std::string(disk_still_full_line)},
        {"read_only", ""},
        {"read_only", std::string(still_read_only_line)},
        {"read_only", std::string(still_read_only_line)},
        {std::nullopt, std::nullopt},
        {"disk_full", ""},
    };
    for (const auto& [fault, still_line] : checks) {
        const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault);
        const auto found = gate(data);
        EXPECT_EQ(found ? std::optional(without_time(found->still_line)) : std::nullopt, still_line)
            << fault.value_or("none");
    }
}

TEST(learner_storage, TheRoomLeftIsWrittenInMegabytesWithADecimalComma)
{
    constexpr std::uint64_t mib = 1024 * 1024;
    for (const auto& [bytes, text] : std::vector<std::pair<std::uint64_t, std::string>>{
             {0, "0"},
             {mib / 2, "0,5"},
             {mib - 1, "0,9"}, // cut down: never more room than there is
             {16 * mib, "16"},
             {16 * mib - 1, "15,9"},
             {1536 * mib + mib * 3 / 4, "1536,7"}}) {
        EXPECT_EQ(megabytes_text(bytes), text) << bytes;
    }
}

// The notice of a damaged store outlives the run that found it, until the
// family has seen it by its id; a newer damage replaces it.
TEST_F(learner_storage_test, ADamagedStoreIsToldUntilItsNoticeIsSeen)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    ASSERT_EQ(open_gate(), std::nullopt);
    const auto copy = learner_data::list_copies(paths.copies).at(0);
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");

    write_bytes(paths.database, "");
    ASSERT_EQ(open_gate(), std::nullopt);
    const json told = notice();
    ASSERT_TRUE(told.is_object()) << told;
    EXPECT_EQ(told.at("cause"), "damaged");
    EXPECT_EQ(told.at("restored_from_ms"), copy.taken_at_ms);
    EXPECT_EQ(told.at("kept_aside_in"), paths.database.parent_path().string());
    const std::string id = told.at("id");

    // Closed at once: the next start, with a sound store, tells it again.
    ASSERT_EQ(open_gate(), std::nullopt);
    EXPECT_EQ(notice(), told);
    EXPECT_EQ(run("learner_storage_notice_seen", R"({"id":"another"})")->dump(), "null");
    EXPECT_EQ(notice(), told);
    EXPECT_EQ(run("learner_storage_notice_seen", json{{"id", id}}.dump())->dump(), "null");
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");
    EXPECT_EQ(run("learner_storage_notice_seen", R"({"id":3})").error(),
              "invalid args `id` for command `learner_storage_notice_seen`: invalid type: integer "
              "`3`, expected a string");

    // Damaged again with no sound copy left: the page starts empty and is told so.
    std::filesystem::remove_all(paths.copies);
    write_bytes(paths.database, "");
    ASSERT_EQ(open_gate(), std::nullopt);
    const json empty = notice();
    EXPECT_EQ(empty.at("restored_from_ms"), nullptr);
    EXPECT_EQ(empty.at("kept_aside_in"), paths.database.parent_path().string());
    EXPECT_FALSE(std::filesystem::exists(paths.database));
}

// A store deleted with its log is put back and told as missing: nothing was
// kept aside. A notice file that is no notice tells nothing, and the next
// start keeps it aside.
TEST_F(learner_storage_test, AMissingStoreIsToldAsMissing)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    ASSERT_EQ(open_gate(), std::nullopt);
    const auto copy = learner_data::list_copies(paths.copies).at(0);
    for (const auto& file : learner_data::store_files(paths.database)) {
        std::filesystem::remove(file);
    }
    ASSERT_EQ(open_gate(), std::nullopt);
    const json told = notice();
    EXPECT_EQ(told, (json{{"id", told.at("id")},
                          {"cause", "missing"},
                          {"restored_from_ms", copy.taken_at_ms},
                          {"kept_aside_in", nullptr}}));
    EXPECT_EQ(learner_data::testing::read_items(paths.database),
              (learner_data::testing::items{{"quillamo-profiles-raw", "{}"}}));
    for (const auto& entry : std::filesystem::directory_iterator(paths.database.parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
            << entry.path();
    }

    // A notice file of 300 MB (sparse) is no notice: a status call tells
    // nothing and leaves it, at the cost of a small one (see store_notice_test
    // for its memory); the next start keeps it aside. The time is printed,
    // not judged.
    write_bytes(paths.notice, told.dump());
    std::filesystem::resize_file(paths.notice, 300'000'000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");
    std::printf("Status call with a 300 MB notice file: %.2f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    EXPECT_EQ(std::filesystem::file_size(paths.notice), 300'000'000u);
    ASSERT_EQ(open_gate(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(paths.notice));
    EXPECT_EQ(status(), R"({"saving":"ok","notice":null,"kept_copies":[]})");
}

// The first run has no store to copy at its start: the copy is taken at a
// status call once the web view has written a sound store (while it keeps
// writing), and only once. It is dated by when the store was last written,
// not later: writes still held back are not in it.
TEST_F(learner_storage_test, TheFirstRunGetsACopyOnceItsStoreIsSound)
{
    ASSERT_EQ(open_gate(), std::nullopt);
    status();
    EXPECT_FALSE(std::filesystem::exists(paths.copies));

    sqlite3* webview = learner_data::testing::open_store(paths.database);
    learner_data::testing::put_items(webview, {{"quillamo-profiles-raw", "{}"}});
    ASSERT_EQ(sqlite3_exec(webview, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    learner_data::testing::put_items(webview, {{"pending", "x"}});
    const std::int64_t written_ms = now_ms() - 3600 * 1000;
    const timespec written{written_ms / 1000, written_ms % 1000 * 1'000'000};
    for (const auto& file : {paths.database, learner_data::wal_file(paths.database)}) {
        const std::array<timespec, 2> times{written, written};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times.data(), 0), 0) << file;
    }
    status();
    ASSERT_EQ(copies(), 1u);
    const auto first = learner_data::list_copies(paths.copies)[0];
    EXPECT_EQ(learner_data::testing::read_items(first.file),
              (learner_data::testing::items{{"quillamo-profiles-raw", "{}"}}));
    EXPECT_EQ(first.taken_at_ms, written_ms);
    ASSERT_EQ(sqlite3_exec(webview, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    status();
    EXPECT_EQ(copies(), 1u);
    sqlite3_close(webview);

    // A run that copied its store at the start owes no copy (the first goes: same day).
    ASSERT_EQ(open_gate(), std::nullopt);
    const auto newest = [this] { return learner_data::list_copies(paths.copies).at(0).sequence; };
    EXPECT_EQ(newest(), 2);
    status();
    EXPECT_EQ(newest(), 2);
}

// A start that cannot take its copy of a sound store (the series' record
// cannot be opened) tells the page at each status call, until a try takes
// it; the next start that cannot read the record either takes its copy.
TEST_F(learner_storage_test, AStartThatCannotTakeItsCopyTellsThePage)
{
    const auto record = paths.copies / learner_data::series_file_name;
    const auto not_taken = [this] { return json::parse(status()).contains("copy_not_taken"); };
    const auto new_run = [this] {
        state.owed_learner_store_copy = nullptr;
        state.learner_store_copy_failed = false;
        EXPECT_EQ(open_gate(), std::nullopt);
    };
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    new_run();
    EXPECT_FALSE(not_taken());
    ASSERT_EQ(copies(), 1u);

    learner_data::testing::plant_socket(record);
    new_run();
    EXPECT_TRUE(not_taken());
    EXPECT_TRUE(not_taken());
    EXPECT_EQ(copies(), 1u);
    // Put right while it runs: the next try takes the copy.
    std::filesystem::remove(record);
    EXPECT_FALSE(not_taken());
    EXPECT_EQ(copies(), 2u);

    learner_data::testing::plant_socket(record);
    new_run();
    EXPECT_TRUE(not_taken());
    new_run();
    EXPECT_FALSE(not_taken());
    EXPECT_EQ(copies(), 3u);
}

TEST_F(learner_storage_test, TheStoreFileIsAskedWhatItHolds)
{
    const auto holds = [this](const json& records) {
        return run("learner_storage_holds", json{{"records", records}}.dump()).value().dump();
    };
    json records{{"quillamo-profiles-raw", R"({"profiles":[{"name":"Bé Na"}]})"},
                 {"profile:p1:quillamo-lop1-progress", R"({"coins":480})"},
                 {"profile:p2:quillamo-lop1-progress", nullptr}};
    // No store file yet: nothing is held, and a removed key is absent.
    EXPECT_EQ(
        holds(records),
        R"({"checked":true,"missing":["profile:p1:quillamo-lop1-progress","quillamo-profiles-raw"]})");
    sqlite3* webview = learner_data::testing::open_store(paths.database);
    learner_data::testing::put_value(
        webview, "quillamo-profiles-raw",
        learner_data::testing::utf16le(u"{\"profiles\":[{\"name\":\"Bé Na\"}]}"));
    learner_data::testing::put_items(webview,
                                     {{"profile:p1:quillamo-lop1-progress", R"({"coins":470})"},
                                      {"profile:p2:quillamo-lop1-progress", R"({"coins":5})"}});
    EXPECT_EQ(
        holds(records),
        R"({"checked":true,"missing":["profile:p1:quillamo-lop1-progress","profile:p2:quillamo-lop1-progress"]})");
    learner_data::testing::put_items(webview,
                                     {{"profile:p1:quillamo-lop1-progress", R"({"coins":480})"}});
    ASSERT_EQ(sqlite3_exec(webview,
                           "DELETE FROM ItemTable WHERE key = 'profile:p2:quillamo-lop1-progress'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(holds(records), R"({"checked":true,"missing":[]})");
    sqlite3_close(webview);

    // The browser transport's page keeps its storage elsewhere: nothing to compare.
    state.page_keeps_learner_store = false;
    EXPECT_EQ(holds(json{{"other", "x"}}), R"({"checked":false,"missing":[]})");
}

TEST_F(learner_storage_test, RecordsMustBeTextsByKey)
{
    const std::string prefix = "invalid args `records` for command `learner_storage_holds`: ";
    for (const bool page_keeps_store : {true, false}) {
        state.page_keeps_learner_store = page_keeps_store;
        for (const auto& [args, reason] : std::vector<std::pair<std::string, std::string>>{
                 {"{}", "command learner_storage_holds missing required key records"},
                 {R"({"records":null})", "invalid type: null, expected a map of strings"},
                 {R"({"records":["a"]})", "invalid type: sequence, expected a map of strings"},
                 {R"({"records":{"a":"1","r":null,"b\n":2}})",
                  R"(invalid type: integer `2`, expected a string or null at key "b\n")"},
             }) {
            EXPECT_EQ(run("learner_storage_holds", args).error(), prefix + reason) << args;
        }
    }
}

// Three copies taken a day apart, the newest a file that is no database: the
// two others are read back, newest first, with null where a copy lacks a key.
// Copies planted at a high sequence go by their moment: one dated between the
// two comes between them, one dated ahead of now is left out.
TEST_F(learner_storage_test, TheCopiesAreAskedForTheTextsOfRecords)
{
    using learner_data::testing::day_ms;
    const auto record_copies = [this](const json& keys) {
        return run("learner_storage_record_copies", json{{"keys", keys}}.dump());
    };
    const std::int64_t start = now_ms() - 3 * day_ms;
    const std::string progress = "profile:p1:quillamo-lop1-progress";
    // No copies folder yet.
    EXPECT_EQ(record_copies({progress})->dump(), R"({"checked":true,"copies":[]})");

    write_items(paths.database, {{progress, R"({"coins":480})"}});
    ASSERT_TRUE(learner_data::prepare_store(paths, start));
    sqlite3* webview = learner_data::testing::open_store(paths.database);
    learner_data::testing::put_value(webview, progress,
                                     learner_data::testing::utf16le(uR"({"coins":"Bé Na"})"));
    learner_data::testing::put_items(webview, {{"quillamo-profiles-raw", "{}"}});
    sqlite3_close(webview);
    ASSERT_TRUE(learner_data::prepare_store(paths, start + day_ms));
    write_bytes(paths.copies / learner_data::copy_name(3, start + 2 * day_ms),
                std::string(4096, 'x'));
    // A link named as a copy is no copy, and is not followed.
    std::filesystem::create_symlink(paths.copies / learner_data::copy_name(1, start),
                                    paths.copies / learner_data::copy_name(4, start + 3 * day_ms));
    // Named as copies this data home did not take: after its own, dated ahead or not.
    write_items(paths.copies / learner_data::copy_name(999999, start + day_ms / 2),
                {{progress, R"({"coins":1})"}});
    const std::int64_t ahead = now_ms() + 20 * day_ms;
    write_items(paths.copies / learner_data::copy_name(999998, ahead),
                {{progress, R"({"coins":2})"}});

    const auto only_progress = [&progress](const std::string& text) {
        return json{{progress, text}, {"quillamo-profiles-raw", nullptr}, {"gone", nullptr}};
    };
    const json expected{
        {"checked", true},
        {"copies",
         {{{"taken_at_ms", start + day_ms},
           {"records",
            {{progress, R"({"coins":"Bé Na"})"},
             {"quillamo-profiles-raw", "{}"},
             {"gone", nullptr}}}},
          {{"taken_at_ms", start}, {"records", only_progress(R"({"coins":480})")}},
          {{"taken_at_ms", start + day_ms / 2}, {"records", only_progress(R"({"coins":1})")}},
          {{"taken_at_ms", ahead}, {"records", only_progress(R"({"coins":2})")}}}}};
    EXPECT_EQ(json::parse(record_copies({progress, "quillamo-profiles-raw", "gone"})->dump()),
              expected);
    EXPECT_EQ(record_copies(json::array())->at("copies").size(), 4u);
    // A folder that cannot be listed (every descriptor in use) is no answer of no copies.
    EXPECT_TRUE(learner_data::testing::holds_without_descriptors([&] {
        const auto failed = record_copies({progress});
        return !failed && failed.error().ends_with("Too many open files (os error 24)");
    }));

    // A link where the copies folder belongs holds no copies, and is left as it is.
    const auto elsewhere = dir.path() / "elsewhere";
    std::filesystem::rename(paths.copies, elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, paths.copies);
    EXPECT_EQ(record_copies({progress})->dump(), R"({"checked":true,"copies":[]})");
    EXPECT_TRUE(std::filesystem::is_symlink(paths.copies));

    // The browser transport's page keeps its storage elsewhere: nothing is read.
    std::filesystem::remove(paths.copies);
    std::filesystem::rename(elsewhere, paths.copies);
    state.page_keeps_learner_store = false;
    EXPECT_EQ(record_copies({progress})->dump(), R"({"checked":false,"copies":[]})");
}

TEST_F(learner_storage_test, KeysMustBeAFewTexts)
{
    const std::string prefix = "invalid args `keys` for command `learner_storage_record_copies`: ";
    json many = json::array();
    for (int i = 0; i < 65; ++i) {
        many.push_back("k" + std::to_string(i));
    }
    for (const bool page_keeps_store : {true, false}) {
        state.page_keeps_learner_store = page_keeps_store;
        for (const auto& [args, reason] : std::vector<std::pair<std::string, std::string>>{
                 {"{}", "command learner_storage_record_copies missing required key keys"},
                 {R"({"keys":null})", "invalid type: null, expected a sequence"},
                 {R"({"keys":{"a":"1"}})", "invalid type: map, expected a sequence"},
                 {R"({"keys":["a",2]})", "invalid type: integer `2`, expected a string"},
                 {json{{"keys", many}}.dump(), "65 keys, expected at most 64"},
             }) {
            EXPECT_EQ(run("learner_storage_record_copies", args).error(), prefix + reason) << args;
        }
        many.erase(many.begin());
        EXPECT_TRUE(run("learner_storage_record_copies", json{{"keys", many}}.dump()));
        many.push_back("k64");
    }
}

TEST_F(learner_storage_test, AStoreAnotherProcessStillHoldsIsLeftAloneUntilItLetsGo)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    // A helper process of an ended run, still holding the storage's log open.
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    const std::string log_file = learner_data::wal_file(paths.database).string();
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        if (::open(log_file.c_str(), O_RDWR | O_CREAT, 0600) >= 0 &&
            ::write(ready[1], "y", 1) == 1) {
            ::pause();
        }
        ::_exit(1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto busy = gate_fault(std::chrono::milliseconds(0));
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->text, store_busy_text);
    EXPECT_EQ(without_time(busy->still_line), store_still_busy_line);
    EXPECT_FALSE(std::filesystem::exists(paths.copies));

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(open_gate(std::chrono::milliseconds(0)), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(paths.copies));
}

TEST_F(learner_storage_test, AStoreThatCannotBeCheckedIsShownWithItsCauseAndFolder)
{
    write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    sqlite3* holder = learner_data::testing::open_store(paths.database);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const auto unchecked = gate_fault();
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->text, fmt::format(unchecked_text, "database is locked (sqlite 5)") + "\n" +
                                   paths.database.parent_path().string());
    EXPECT_EQ(without_time(unchecked->still_line), still_unchecked_line);
    sqlite3_close(holder);
    EXPECT_FALSE(std::filesystem::exists(paths.copies));
}

} // namespace
} // namespace quillamo
