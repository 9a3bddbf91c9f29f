// One attempt of the build line: output forwarding and the runner's answers.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "workspace/release_runner.hpp"
#include "workspace/testing/release_fake_toolchain.hpp"

namespace quillamo::workspace {
namespace {

using testing::command_line;
using testing::fake_toolchain;
using testing::release_tree;

// The lines forward_output_lines hands on for `bytes`, as "level|line", to a
// log that takes them one by one or the lines of each read together.
std::vector<std::string> forwarded_to(const std::string& bytes, bool together)
{
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    // The bytes are written from a second thread because a pipe holds only a limited amount: the
    // inputs of up to three times output_line_limit could block a write made before any reading
    // starts. Closing the write end gives forward_output_lines its end of file.
    std::thread writer([&] {
        EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), std::ssize(bytes));
        ::close(fds[1]);
    });
    std::vector<std::string> lines;
    const auto each = [&](std::string_view level, std::string_view line) {
        lines.push_back(fmt::format("{}|{}", level, line));
    };
    // Goes through `each`, so both kinds of log record the same "level|line" text and their
    // results can be compared directly.
    const auto all = [&](std::string_view level, std::span<const std::string> read) {
        for (const auto& line : read) {
            each(level, line);
        }
    };
    build_log_tail tail;
    forward_output_lines(fds[0], "info", together ? release_log(each, all) : release_log(each),
                         tail);
    writer.join();
    ::close(fds[0]);
    return lines;
}

// Runs the same bytes through both kinds of log, so each case below also checks that lines handed
// on together are the same, in the same order, as lines handed on one by one.
std::vector<std::string> forwarded(const std::string& bytes)
{
    auto lines = forwarded_to(bytes, false);
    EXPECT_EQ(forwarded_to(bytes, true), lines);
    return lines;
}

TEST(ReleaseRunner, ForwardOutputLines)
{
    // More than two 8192-byte reads hold, so the line has to be put together from at least three
    // of them.
    const std::string long_line(20000, 'x');
    struct forwarding {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Only one carriage return before the line feed is dropped: "a\r\r\n" leaves "a\r", and one at
    // the start of a line stays. An empty line is still a line, but an empty input gives none.
    for (const auto& [bytes, lines] : std::initializer_list<forwarding>{
             {"", {}},
             {"a\r\nb\n\nc", {"info|a", "info|b", "info|", "info|c"}},
             {"\n", {"info|"}},
             {"a\r\r\n\rb\n", {"info|a\r", "info|\rb"}},
             {"ok \xff\xfe end\nnext\n", {"info|ok \uFFFD\uFFFD end", "info|next"}},
             {"\xe1\xbb\n", {"info|\uFFFD"}},
             {long_line + "\r\n" + long_line, {"info|" + long_line, "info|" + long_line}},
         }) {
        EXPECT_EQ(forwarded(bytes), lines) << bytes.substr(0, 40);
    }
}

// A line past the limit goes on in pieces of the limit's length, never
// splitting a UTF-8 sequence; a line of exactly the limit stays whole.
TEST(ReleaseRunner, OverLongLinesAreCut)
{
    const std::size_t limit = output_line_limit;
    const std::string full(limit, 'x');
    const std::string ay = "\xe1\xba\xa1"; // "ạ", three bytes
    // The three-byte character starts at byte limit - 1, so a cut at the limit would land on its
    // second byte. utf8_cut steps back one, leaving 65535 bytes of y in the first piece and the
    // whole character with "z" in the next.
    const std::string straddling = std::string(limit - 1, 'y') + ay + "z";
    struct cutting {
        std::string bytes;
        std::vector<std::string> lines;
    };
    for (const auto& [bytes, lines] : std::initializer_list<cutting>{
             {full + "\n", {"info|" + full}},
             {full + "a\nb\n", {"info|" + full, "info|a", "info|b"}},
             {full + full + full + "end",
              {"info|" + full, "info|" + full, "info|" + full, "info|end"}},
             {straddling + "\n", {"info|" + std::string(limit - 1, 'y'), "info|" + ay + "z"}},
         }) {
        EXPECT_EQ(forwarded(bytes), lines) << bytes.size();
    }
}

TEST(ReleaseRunner, TailKeepsTheLastTwentyLines)
{
    build_log_tail tail;
    EXPECT_EQ(tail.joined(), "");
    // Two reads: a short one, then one longer than the tail.
    std::vector<std::string> lines;
    for (int i = 1; i <= 25; ++i) {
        lines.push_back(std::to_string(i));
    }
    tail.push(std::span(lines).first(3));
    // These 22 lines are first trimmed to their last 20, 6 to 25. Adding them to the 3 already
    // held makes 23, and the oldest three are dropped.
    tail.push(std::span(lines).subspan(3));
    EXPECT_EQ(tail.joined(),
              "6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25");
}

class run_build_process_test : public ::testing::Test {
protected:
    release_tree tree;

    std::expected<void, std::string> run()
    {
        return run_build_process(tree.app(), command_line, tree.log());
    }

    // The start of the failure message. It names the tail's limit of 20 even when fewer lines were
    // printed.
    std::string failure_head(std::string_view code)
    {
        return fmt::format("\"{}\" thất bại (exit code {}).\n--- 20 dòng log cuối ---\n",
                           command_line, code);
    }
};

TEST_F(run_build_process_test, EchoesTheLineThenBothStreamsAtTheirLevels)
{
    tree.toolchain({.lines = 1, .before_exit = "printf 'w1\\r\\n\\n' >&2"});
    ASSERT_TRUE(run());
    auto lines = tree.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], fmt::format("info|$ {}", command_line));
    // Two threads read the streams, so the order between them is not fixed. The echo is logged
    // before the child starts and stays first; only the lines after it are sorted.
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{fmt::format("info|$ {}", command_line),
                                               "info|line 1", "warn|", "warn|w1"}));
}

TEST_F(run_build_process_test, FailuresShowTheLastTwentyLines)
{
    struct attempt {
        int lines;
        std::string tail;
    };
    for (const auto& [count, tail] : std::initializer_list<attempt>{
             {3, "line 1\nline 2\nline 3"},
             {25, "line 6\nline 7\nline 8\nline 9\nline 10\nline 11\nline 12\nline 13\nline "
                  "14\nline 15\nline 16\nline 17\nline 18\nline 19\nline 20\nline 21\nline "
                  "22\nline 23\nline 24\nline 25"},
             {0, ""},
         }) {
        std::filesystem::remove(tree.app() / ".attempts");
        tree.toolchain({.lines = count, .exits = {2}});
        EXPECT_EQ(run().error(), failure_head("Some(2)") + tail);
    }
}

TEST_F(run_build_process_test, AChildEndedByASignalShowsNone)
{
    // Even from a thread that blocks the signal: the child starts with none blocked.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t old;
    // A blocked signal mask passes through fork and exec, so without a reset in the child the
    // SIGTERM would stay pending in the shell instead of ending it.
    pthread_sigmask(SIG_BLOCK, &term, &old);
    // The script kills the shell that runs the build line.
    tree.toolchain({.lines = 1, .before_exit = "kill -TERM $PPID; exit 0"});
    const auto killed = run();
    // Restored before the check, so the tests that follow in this thread run with the mask they
    // expect.
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    EXPECT_EQ(killed.error(), failure_head("None") + "line 1");
}

TEST_F(run_build_process_test, ReadingGoesOnAfterBytesThatAreNotUtf8)
{
    // 1 MiB after a bad line: a reader that stopped would leave the pipe full
    // and the toolchain blocked, or dead of SIGPIPE.
    tree.toolchain({.before_exit = "printf 'bad \\377\\n'; printf 'bad \\377\\n' >&2; "
                                   "head -c 1048576 /dev/zero | tr '\\0' 'y'; echo; echo done"});
    ASSERT_TRUE(run());
    const auto lines = tree.lines();
    // Looked up one by one because the streams interleave and the 1 MiB line arrives as 16 pieces
    // of 64 KiB. "done" is printed after that line, so finding it shows that reading went on to
    // the end.
    for (const char* line : {"info|bad \uFFFD", "warn|bad \uFFFD", "info|done"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(run_build_process_test, AFolderThatCannotBeEnteredStartsNothing)
{
    const auto missing = tree.root() / "none";
    EXPECT_EQ(run_build_process(missing, command_line, tree.log()).error(),
              fmt::format("Không chạy được \"{}\": No such file or directory (os error 2)",
                          command_line));
    // The echo comes before the spawn, so it is logged even though no child ran.
    EXPECT_EQ(tree.lines(), std::vector{fmt::format("info|$ {}", command_line)});
}

TEST(ReleaseRunner, BuildShellCommand)
{
    // The line stays a single argument, leaving its quotes and semicolon for the shell to
    // interpret.
    EXPECT_EQ(build_shell_command("a 'b c'; d"),
              (std::vector<std::string>{"/bin/sh", "-c", "a 'b c'; d"}));
}

} // namespace
} // namespace quillamo::workspace
