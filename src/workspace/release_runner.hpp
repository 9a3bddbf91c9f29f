#pragma once

// One attempt of the release build: the build line run through the shell in
// the app folder, its output streamed line by line to the log as it arrives.

#include <cstddef>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::workspace {

// Where the build's lines go; called from several threads at once. A sink
// given `together` receives the build's output one read at a time (every
// line of it, in order), so it can write them with one call.
struct release_log {
    using each_line = std::function<void(std::string_view level, std::string_view line)>;
    using lines_of_read =
        std::function<void(std::string_view level, std::span<const std::string> lines)>;

    template <std::invocable<std::string_view, std::string_view> Sink>
    release_log(Sink sink) : each(std::move(sink))
    {
    }
    release_log(each_line sink, lines_of_read lines)
        : each(std::move(sink)), together(std::move(lines))
    {
    }

    void operator()(std::string_view level, std::string_view line) const { each(level, line); }

    each_line each;
    lines_of_read together;
};

// The most recent output lines of one attempt, both streams interleaved.
class build_log_tail {
public:
    static constexpr std::size_t limit = 20;

    void push(std::span<const std::string> lines);
    // The lines joined by line feeds.
    std::string joined() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
};

// The program and arguments that run `command_line`: /bin/sh -c LINE.
std::vector<std::string> build_shell_command(std::string_view command_line);

// Lines longer than this are handed on in pieces of at most this length.
inline constexpr std::size_t output_line_limit = 64 * 1024;

// Reads `fd` to its end through an 8 KiB buffer and hands each line (without
// its line feed and a carriage return before it; a last line without a line
// feed counts; an over-long one cut into pieces of output_line_limit) to `log`
// at `level` (the lines of each read together, when it takes them so), and to
// `tail`. Bytes that are not UTF-8
// become U+FFFD: reading never stops early, which would close the pipe and let
// the toolchain die of SIGPIPE. A read error ends it.
void forward_output_lines(int fd, std::string_view level, const release_log& log,
                          build_log_tail& tail);

class release_stopper;

// What ties one attempt to its build: a lock the toolchain keeps open (as
// descriptor 3) for as long as any process of it lives, and the stopper that
// may end its process group.
struct build_ties {
    std::optional<int> lock_fd = std::nullopt;
    release_stopper* stopper = nullptr;
};

// Logs "$ LINE", runs build_shell_command(command_line) in `folder`, leading a
// process group of its own, with
// standard output (level "info") and standard error (level "warn") read by
// two threads, and waits for it. A non-zero exit fails with the command line,
// the exit code (Some(n), or None when a signal ended it) and the tail.
std::expected<void, std::string> run_build_process(const std::filesystem::path& folder,
                                                   std::string_view command_line,
                                                   const release_log& log,
                                                   const build_ties& ties = {});

} // namespace quillamo::workspace
