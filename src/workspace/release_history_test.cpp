// The release history: reading, appending, the answer form, and opening a
// version's folder with a stand-in file manager.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/release_history.hpp"
#include "workspace/testing/test_files.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::temp_folder;

// Newest first, as the file is kept, with one failed record that has an error text and one
// successful record whose error is null.
constexpr std::string_view two_records = R"([
  {"version": "0.1.9", "timestamp_ms": 20, "note": "b", "status": "failed",
   "artifact_paths": [], "duration_ms": 5, "error": "boom"},
  {"version": "0.1.8", "timestamp_ms": 10, "note": "a", "status": "success",
   "artifact_paths": ["/r/0.1.8/a.deb"], "duration_ms": 4, "error": null}
])";

// Note and duration are fixed and the artifact path follows from the version, so tests can compare
// whole records while varying only version and time.
release_record success(std::string version, std::uint64_t at)
{
    return {version, at, "note", "success", {"/r/" + version + "/q.deb"}, 7, std::nullopt};
}

TEST(ReleaseHistory, Reading)
{
    const auto read = parse_release_history(two_records);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0], (release_record{"0.1.9", 20, "b", "failed", {}, 5, "boom"}));
    EXPECT_EQ((*read)[1],
              (release_record{"0.1.8", 10, "a", "success", {"/r/0.1.8/a.deb"}, 4, std::nullopt}));

    // Five of the six required keys. "note" is left out so that each case below can add it once,
    // twice or not at all.
    const std::string fields =
        R"("version":"1","timestamp_ms":1,"status":"success","artifact_paths":[],"duration_ms":1)";
    struct reading {
        std::string text;
        bool readable;
    };
    // Beyond the marked cases, these show that an unknown key is skipped along with its nested
    // value, that a repeated key is refused, and that only white space may follow the list. The
    // counts refuse -1, 1.5 and 18446744073709551616, which is 2^64 and so one more than 64 bits
    // can hold.
    for (
        const auto& [text, readable] : std::initializer_list<reading>{
            {"[{" + fields + R"(,"note":""}])", true},              // no "error"
            {"[{" + fields + R"(,"note":"","error":null}])", true}, // null "error"
            {"[{" + fields + R"(,"note":"","extra":{"x":[1]}}])", true},
            {"[] \n\t", true},
            {"[{" + fields + "}]", false}, // no "note"
            {"[{" + fields + R"(,"note":"","note":""}])", false},
            {"[{" + fields + R"(,"note":"","error":5}])", false},
            {R"([{"version":"1","timestamp_ms":-1,"note":"","status":"s","artifact_paths":[],"duration_ms":1}])",
             false},
            {R"([{"version":"1","timestamp_ms":1,"note":"","status":"s","artifact_paths":[],"duration_ms":1.5}])",
             false},
            {R"([{"version":"1","timestamp_ms":18446744073709551616,"note":"","status":"s","artifact_paths":[],"duration_ms":1}])",
             false},
            {R"([{"version":"1","timestamp_ms":1,"note":"","status":"s","artifact_paths":[1],"duration_ms":1}])",
             false},
            {"{" + fields + R"(,"note":""})", false}, // an object, not a list
            {"", false},
            {"[] x", false},
            {"[]\n[]", false},
        }) {
        EXPECT_EQ(parse_release_history(text).has_value(), readable) << text;
    }
}

// Compares the dumped text, not parsed values, because key order would be lost in a comparison of
// values.
TEST(ReleaseHistory, AnswerFormKeepsTheDeclaredOrder)
{
    EXPECT_EQ(to_json(success("0.1.8", 10)).dump(),
              R"({"version":"0.1.8","timestamp_ms":10,"note":"note","status":"success",)"
              R"("artifact_paths":["/r/0.1.8/q.deb"],"duration_ms":7,"error":null})");
}

TEST(ReleaseHistory, LoadingAnythingButAHistoryGivesNothing)
{
    temp_folder dir;
    EXPECT_TRUE(load_release_history(dir.path() / "releases").empty());
    // An empty file, an object in place of a list, a list whose string holds the byte 0xff (which
    // never occurs in UTF-8), and text that is not JSON.
    for (const char* text : {"", "{}", "[\"\xff\"]", "not json"}) {
        put(dir.path() / "releases/history.json", text);
        EXPECT_TRUE(load_release_history(dir.path() / "releases").empty()) << text;
    }
    // The same path loads once the content is right, so the empty results above came from the
    // content and not from the location.
    put(dir.path() / "releases/history.json", two_records);
    EXPECT_EQ(load_release_history(dir.path() / "releases").size(), 2u);
}

TEST(ReleaseHistory, AppendingPutsTheNewestFirstWithSortedKeys)
{
    temp_folder dir;
    const auto releases = dir.path() / "releases";
    // The releases folder does not exist yet, so this also covers its creation.
    ASSERT_TRUE(append_release_record(releases, success("0.1.8", 10)));
    EXPECT_EQ(read_file(releases / "history.json").value(), R"([
  {
    "artifact_paths": [
      "/r/0.1.8/q.deb"
    ],
    "duration_ms": 7,
    "error": null,
    "note": "note",
    "status": "success",
    "timestamp_ms": 10,
    "version": "0.1.8"
  }
])");

    // Replaces the file with two older records. Its mode then becomes 0640, which differs from the
    // 0644 of a new file, so the check at the end can tell a kept mode from a default one.
    put(releases / "history.json", two_records);
    ::chmod((releases / "history.json").c_str(), 0640);
    ASSERT_TRUE(append_release_record(releases, success("0.2.0", 30)));
    const auto records = load_release_history(releases);
    ASSERT_EQ(records.size(), 3u);
    // The new record leads and the two older ones follow in their former order.
    EXPECT_EQ(records[0], success("0.2.0", 30));
    EXPECT_EQ(records[1].version, "0.1.9");
    EXPECT_EQ(records[2].version, "0.1.8");
    struct stat info {};
    ASSERT_EQ(::stat((releases / "history.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReleaseHistory, AnUnreadableHistoryIsMovedAsideNotOverwritten)
{
    temp_folder dir;
    const auto releases = dir.path() / "releases";
    // A list that breaks off in the middle of a record, as a damaged file might.
    put(releases / "history.json", "[{\"version\": \"lost?\"");
    ASSERT_TRUE(append_release_record(releases, success("0.1.8", 1234)));
    // The name comes from the new record's timestamp, 1234, and the content is unchanged byte for
    // byte.
    EXPECT_EQ(read_file(releases / "history.unreadable-1234.json").value(),
              "[{\"version\": \"lost?\"");
    EXPECT_EQ(load_release_history(releases), std::vector{success("0.1.8", 1234)});

    // A name already taken: the unreadable file stays where it is.
    put(releases / "history.json", "{}");
    // "{}" is no list, so it has to be moved aside. The timestamp 1234 asks for the name used
    // above, which still exists, so the rename is refused and the append fails.
    EXPECT_FALSE(append_release_record(releases, success("0.1.9", 1234)));
    EXPECT_EQ(read_file(releases / "history.json").value(), "{}");
}

// Whether `pid` is a child of this process that no one has reaped yet.
bool unreaped_child(pid_t pid)
{
    // A child that has ended but is not reaped keeps its entry in /proc. Once reaped, the entry is
    // gone and the read below fails, which answers false.
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return false;
    }
    int parent = 0;
    // The command name stands in parentheses and may itself contain spaces or ")", so parsing
    // starts after the last one. In "12 (xdg-open) Z 7 ..." the state Z is skipped and 7 is read
    // as the parent.
    std::sscanf(line.c_str() + line.rfind(')') + 1, " %*c %d", &parent);
    return parent == ::getpid();
}

// Puts a shell script named xdg-open in front of the real PATH. The script records its process id,
// its argument count and its arguments. The record is written to a ".part" file and then moved, so
// once `calls` exists it is complete, and so is the ".pid" file written before it.
class open_release_folder_test : public ::testing::Test {
protected:
    open_release_folder_test()
    {
        // A stand-in file manager first on PATH that notes its arguments.
        put(bin / "xdg-open",
            fmt::format(
                "#!/bin/sh\necho $$ > '{0}.pid'\nprintf '%s\\n' \"$#\" \"$@\" > '{0}.part' && "
                "mv '{0}.part' '{0}'\n",
                calls.string()));
        ::chmod((bin / "xdg-open").c_str(), 0755);
        // Copied into a string before setenv runs, since the pointer from getenv may not outlive a
        // change to the variable.
        old_path = std::getenv("PATH");
        ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would otherwise search a folder
    // that is gone.
    ~open_release_folder_test() override { ::setenv("PATH", old_path.c_str(), 1); }

    // Must stay declared before the paths below, whose initialisers use it.
    temp_folder dir;
    fs::path bin = dir.path() / "bin";
    fs::path calls = dir.path() / "calls";
    fs::path releases = dir.path() / "releases";
    std::string old_path;
};

TEST_F(open_release_folder_test, RefusesWhatIsNoReleaseFolder)
{
    fs::create_directories(releases / "0.1.8");
    put(releases / "file", "");
    // ".." and "" join to folders that exist, so only the name check can refuse them. "file"
    // exists but is no folder. "/etc" must show up in the message below the releases folder, not
    // in place of it.
    for (const char* version : {"0.1.9", "..", "a\\b", "/etc", "", "file", " 0.1.8"}) {
        EXPECT_EQ(open_release_folder(releases, version).error(),
                  fmt::format("Không tìm thấy thư mục {}/{}", releases.string(), version))
            << version;
    }
    // The script never ran, so the refusal came before any child was started.
    EXPECT_FALSE(fs::exists(calls));
}

TEST_F(open_release_folder_test, StartsTheFileManagerOnTheFolderAndReapsIt)
{
    fs::create_directories(releases / "0.1.8 beta");
    ASSERT_TRUE(open_release_folder(releases, "0.1.8 beta"));
    // The call returns without waiting for the child, so its record has to be polled for.
    while (!fs::exists(calls)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One argument, although the folder name contains a space.
    EXPECT_EQ(read_file(calls).value(), "1\n" + (releases / "0.1.8 beta").string() + "\n");
    // The stand-in has ended; it does not stay an unreaped child for long.
    const pid_t stand_in = std::stoi(read_file(fs::path(calls.string() + ".pid")).value());
    // Reaping happens on another thread, so it gets up to 12,000 tries of 5 ms, about a minute,
    // before the test fails.
    for (int tries = 0; unreaped_child(stand_in) && tries < 12'000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(unreaped_child(stand_in));
}

TEST_F(open_release_folder_test, NoFileManager)
{
    // The folder has to exist, or the call would stop at the missing-folder message before looking
    // for a program.
    fs::create_directories(releases / "0.1.8");
    ::setenv("PATH", (dir.path() / "empty").c_str(), 1);
    // PATH now names a folder that was never created, so the lookup fails with ENOENT, which is
    // error 2 on Linux.
    EXPECT_EQ(open_release_folder(releases, "0.1.8").error(),
              "No such file or directory (os error 2)");
}

} // namespace
} // namespace quillamo::workspace
