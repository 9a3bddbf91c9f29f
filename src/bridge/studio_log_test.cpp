// The studio log: event lines, the log file, and never failing.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "bridge/studio_log.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::bridge {
namespace {

using testing::temp_folder;
using testing::test_app_handle;
using clock_type = std::chrono::system_clock;

// Returns the file's bytes unchanged, binary so that no newline is translated. A missing file
// yields an empty string, so callers fail on a comparison and not on an exception.
std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives a clock frozen at `seconds` after the epoch, negative for before it, so that the stamp of
// an appended line is known in advance.
studio_clock at(std::int64_t seconds)
{
    return [seconds] { return clock_type::time_point(std::chrono::seconds(seconds)); };
}

TEST(StudioLog, LineForm)
{
    // 7 hours, 5 minutes and 9 seconds are second 25509 of the day; the stamp pads each part to
    // two digits.
    EXPECT_EQ(studio_log_line(7 * 3600 + 5 * 60 + 9, "info", "xin chào"),
              "[07:05:09Z] [info] xin chào\n");
    EXPECT_EQ(studio_log_line(86399, "warn", "m"), "[23:59:59Z] [warn] m\n");
    // 86400 is one past the last second of the day, so the stamp starts over: the date is not part
    // of a line.
    EXPECT_EQ(studio_log_line(86400, "warn", "m"), "[00:00:00Z] [warn] m\n");
    // A time before the epoch becomes midnight; it does not wrap back to 23:59:55.
    EXPECT_EQ(studio_log_line(-5, "error", "m"), "[00:00:00Z] [error] m\n");
    EXPECT_EQ(studio_log_line(0, "info", ""), "[00:00:00Z] [info] \n");
    // The level is free text and a newline inside the message is kept, so one message can fill two
    // lines of the file.
    EXPECT_EQ(studio_log_line(0, "debug-ish", "a\nb"), "[00:00:00Z] [debug-ish] a\nb\n");
}

// Runs on the real clock, so the checks below pin everything but the digits of the time.
TEST(StudioLog, SendsTheEventThenAppendsTheLine)
{
    temp_folder dir;
    test_app_handle app(dir.path() / "data");
    studio_log(app, "info", "Bắt đầu");
    studio_log(app, "custom", "");
    const auto events = app.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "studio-log");
    // Comparing the dumped text also fixes the key order, level before message, which ordered_json
    // keeps as inserted.
    EXPECT_EQ(events[0].payload.dump(), R"({"level":"info","message":"Bắt đầu"})");
    EXPECT_EQ(events[1].payload.dump(), R"({"level":"custom","message":""})");

    const auto text = read_all(dir.path() / "data" / "logs" / "studio-generation.log");
    std::istringstream lines(text);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Both sides count UTF-8 bytes, so the accented letters weigh the same and any time of day
    // fits the length.
    EXPECT_EQ(first.size(), std::string("[00:00:00Z] [info] Bắt đầu").size());
    EXPECT_EQ(first.substr(0, 1), "[");
    // "[00:00:00" takes positions 0 to 8, so the fixed part of a line starts at 9 with the "Z".
    EXPECT_EQ(first.substr(9), "Z] [info] Bắt đầu");
    EXPECT_EQ(second.substr(9), "Z] [custom] ");
    // getline accepts a last line without its newline, so the ending needs a check of its own.
    EXPECT_EQ(text.back(), '\n');
}

// Several lines at once: an event for each, all of them in the file.
TEST(StudioLog, LinesTogether)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    studio_log(app, "info", "$ build");
    const std::vector<std::string> lines{"one", "", "ba"};
    studio_log_lines(app, "warn", lines);
    // One event comes from the single call and three from the batch, the empty line included;
    // index 3 is thus the batch's last.
    ASSERT_EQ(app.events().size(), 4u);
    EXPECT_EQ(app.events()[3].payload["message"], "ba");
    EXPECT_EQ(app.events()[3].payload["level"], "warn");
    std::istringstream text(read_all(studio_log_path(dir.path())));
    std::vector<std::string> written;
    for (std::string line; std::getline(text, line);) {
        // Cuts off "[00:00:00Z] ", 12 characters, because these lines carry the real time.
        written.push_back(line.substr(12));
    }
    EXPECT_EQ(written,
              (std::vector<std::string>{"[info] $ build", "[warn] one", "[warn] ", "[warn] ba"}));
}

TEST(StudioLog, InjectedClock)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    append_studio_log_line(app, "info", "a", at(86399));
    append_studio_log_line(app, "info", "b", at(86400));
    append_studio_log_line(app, "info", "c", at(-1));
    EXPECT_EQ(read_all(studio_log_path(dir.path())),
              "[23:59:59Z] [info] a\n[00:00:00Z] [info] b\n[00:00:00Z] [info] c\n");
}

TEST(StudioLog, FiveMebibyteRule)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    const auto path = studio_log_path(dir.path());
    // An ofstream creates no folders, and here the test writes the file before the log has had a
    // chance to make its own.
    std::filesystem::create_directories(path.parent_path());

    // Exactly at the limit: kept, the line appended.
    {
        // The unnamed stream closes at the end of the statement, so the full size is on disk
        // before the next append looks at it.
        std::ofstream(path, std::ios::binary) << std::string(studio_log_limit, 'x');
    }
    // A size equal to the limit is not longer than it, so nothing is deleted. The 24 bytes added
    // here are what push the file over for the following call.
    append_studio_log_line(app, "info", "kept", at(0));
    EXPECT_EQ(std::filesystem::file_size(path),
              studio_log_limit + std::string("[00:00:00Z] [info] kept\n").size());

    // Now past the limit: the next call deletes it first.
    append_studio_log_line(app, "info", "fresh", at(0));
    EXPECT_EQ(read_all(path), "[00:00:00Z] [info] fresh\n");

    // One byte over: deleted.
    {
        // This truncates and refills the same file under the same name, so a log that still holds
        // it open can notice the change by its length alone.
        std::ofstream(path, std::ios::binary) << std::string(studio_log_limit + 1, 'x');
    }
    append_studio_log_line(app, "info", "again", at(0));
    EXPECT_EQ(read_all(path), "[00:00:00Z] [info] again\n");
}

// The file stays open between lines; a file renamed or removed meanwhile is
// followed by a fresh one at the log's path, and the data folder is private.
TEST(StudioLog, FollowsRotationAndRemoval)
{
    temp_folder dir;
    // Not created here: the first append has to make it, which is what the permission check at the
    // end relies on.
    const auto data = dir.path() / "data";
    test_app_handle app(data);
    const auto path = studio_log_path(data);
    append_studio_log_line(app, "info", "one", at(0));
    // An open descriptor follows a renamed file, so without a check of the path "two" would land
    // in rotated.log.
    std::filesystem::rename(path, dir.path() / "rotated.log");
    append_studio_log_line(app, "info", "two", at(0));
    // Writes to a removed file still succeed but are lost with it; "three" must therefore open a
    // new file, and "four" must join it there.
    std::filesystem::remove(path);
    append_studio_log_line(app, "info", "three", at(0));
    append_studio_log_line(app, "info", "four", at(0));

    EXPECT_EQ(read_all(dir.path() / "rotated.log"), "[00:00:00Z] [info] one\n");
    EXPECT_EQ(read_all(path), "[00:00:00Z] [info] three\n[00:00:00Z] [info] four\n");
    // Compares for equality with mode 0700, so any bit for group or others fails.
    EXPECT_EQ(std::filesystem::status(data).permissions(), std::filesystem::perms::owner_all);
}

TEST(StudioLog, FailuresAreSwallowed)
{
    // No data folder: the event is still sent.
    test_app_handle lost{std::filesystem::path{}};
    // An empty data path makes app_data_dir return an error, which leaves the line without a file.
    studio_log(lost, "error", "x");
    EXPECT_EQ(lost.events().size(), 1u);

    // The event cannot be sent: the line is still written.
    temp_folder dir;
    test_app_handle app(dir.path());
    // From here emit throws before it records anything, so the file is the place to see that the
    // call went on.
    app.throw_on_emit(true);
    EXPECT_NO_THROW(studio_log(app, "info", "still written"));
    EXPECT_NE(read_all(studio_log_path(dir.path())).find("still written"), std::string::npos);

    // "logs" cannot be created (a file stands in its place).
    temp_folder blocked;
    // A plain file named "logs" blocks the creation of the folder whatever rights the test runs
    // with.
    std::ofstream(blocked.path() / "logs") << "file";
    test_app_handle blocked_app(blocked.path());
    EXPECT_NO_THROW(studio_log(blocked_app, "info", "nowhere"));
    EXPECT_EQ(blocked_app.events().size(), 1u);
}

TEST(StudioLog, ConcurrentLinesStayWhole)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    constexpr int threads = 8;
    constexpr int per_thread = 200;
    // 1600 lines of 2017 bytes come to about 3.2 million bytes. The total has to stay within
    // studio_log_limit, or the file would be deleted midway and the count would fall short.
    const std::string body(2000, 'm');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is shared by reference and
        // outlives the threads, which are joined below.
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                // The thread's number serves as the level: one digit, 0 to 7, so all lines have
                // the same length and fixed positions.
                append_studio_log_line(app, std::to_string(t), body, at(0));
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    std::istringstream lines(read_all(studio_log_path(dir.path())));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // The order of lines between threads is left open; what counts is that each has its
        // prefix, its digit at position 13 and its whole body, 16 + 2000 characters.
        ASSERT_EQ(line.substr(0, 13), "[00:00:00Z] [");
        ASSERT_TRUE(line[13] >= '0' && line[13] <= '7');
        ASSERT_EQ(line.substr(14, 2), "] ");
        ASSERT_EQ(line.substr(line.size() - body.size()), body);
        ASSERT_EQ(line.size(), std::string("[00:00:00Z] [0] ").size() + body.size());
    }
    EXPECT_EQ(count, threads * per_thread);
}

} // namespace
} // namespace quillamo::bridge
