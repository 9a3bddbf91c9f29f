#include "workspace/release_runner.hpp"

#include <cerrno>
#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_stopper.hpp"

namespace quillamo::workspace {

namespace {

// Gathers the lines of one read and hands them on at its end, to the log
// (one by one, or together when it takes them so) and then to the tail. The
// line buffers are reused from read to read.
class line_handler {
public:
    line_handler(std::string_view level, const release_log& log, build_log_tail& tail)
        : m_level(level), m_log(log), m_tail(tail)
    {
    }

    void operator()(std::string_view line)
    {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (m_count == m_read.size()) {
            m_read.emplace_back();
        }
        auto& text = m_read[m_count++];
        if (is_valid_utf8(line)) {
            text.assign(line);
        } else {
            text = to_utf8_lossy(line);
        }
    }

    // The end of one read: its lines go out before waiting for more output.
    void end_of_read()
    {
        if (m_count == 0) {
            return;
        }
        const std::span<const std::string> lines(m_read.data(), m_count);
        if (m_log.together) {
            m_log.together(m_level, lines);
        } else {
            for (const auto& line : lines) {
                m_log(m_level, line);
            }
        }
        m_tail.push(lines);
        m_count = 0;
    }

private:
    std::string_view m_level;
    const release_log& m_log;
    build_log_tail& m_tail;
    std::vector<std::string> m_read;
    std::size_t m_count = 0;
};

// Where to cut a line of more than `limit` bytes: at `limit`, or up to three
// bytes before it so a UTF-8 sequence is not split.
std::size_t utf8_cut(std::string_view line, std::size_t limit)
{
    for (std::size_t cut = limit; cut + 3 >= limit && cut > 0; --cut) {
        if ((static_cast<unsigned char>(line[cut]) & 0xC0) != 0x80) {
            return cut;
        }
    }
    return limit;
}

} // namespace

void build_log_tail::push(std::span<const std::string> lines)
{
    if (lines.size() > limit) {
        lines = lines.last(limit);
    }
    std::lock_guard lock(m_mutex);
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    while (m_lines.size() > limit) {
        m_lines.pop_front();
    }
}

std::string build_log_tail::joined() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += m_lines[i];
    }
    return out;
}

std::vector<std::string> build_shell_command(std::string_view command_line)
{
    return {"/bin/sh", "-c", std::string(command_line)};
}

void forward_output_lines(int fd, std::string_view level, const release_log& log,
                          build_log_tail& tail)
{
    char buffer[8192];
    line_handler hand_on(level, log, tail);
    std::string line; // the line being read, never longer than the limit
    // Adds to the line, handing on the limit's worth at a time past it.
    const auto take = [&](std::string_view piece) {
        line.append(piece);
        while (line.size() > output_line_limit) {
            const auto cut = utf8_cut(line, output_line_limit);
            hand_on(std::string_view(line).substr(0, cut));
            line.erase(0, cut);
        }
    };
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        std::string_view chunk(buffer, static_cast<std::size_t>(n));
        for (auto end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n')) {
            if (line.empty()) {
                hand_on(chunk.substr(0, end));
            } else {
                take(chunk.substr(0, end));
                hand_on(line);
                line.clear();
            }
            chunk.remove_prefix(end + 1);
        }
        take(chunk);
        hand_on.end_of_read();
    }
    if (!line.empty()) {
        hand_on(line);
    }
    hand_on.end_of_read();
}

std::expected<void, std::string> run_build_process(const std::filesystem::path& folder,
                                                   std::string_view command_line,
                                                   const release_log& log, const build_ties& ties)
{
    log("info", fmt::format("$ {}", command_line));
    auto child = spawn_child({.argv = build_shell_command(command_line),
                              .working_dir = folder,
                              .pipe_output = true,
                              .own_group = true,
                              .inherited_fd = ties.lock_fd});
    if (!child) {
        return std::unexpected(
            fmt::format("Không chạy được \"{}\": {}", command_line, child.error()));
    }
    // Shared with the readers, which outlive this call if waiting fails.
    auto tail = std::make_shared<build_log_tail>();
    auto reader = [tail, log](unique_fd fd, std::string_view level) {
        return std::thread([tail, log, level, fd = std::move(fd)] {
            forward_output_lines(fd.get(), level, log, *tail);
        });
    };
    std::thread out = reader(std::move(child->out), "info");
    std::thread err = reader(std::move(child->err), "warn");

    if (ties.stopper != nullptr) {
        ties.stopper->track(child->pid);
    }
    const auto exit_code = wait_child(child->pid);
    if (ties.stopper != nullptr) {
        ties.stopper->untrack(child->pid);
    }
    if (!exit_code) {
        out.detach();
        err.detach();
        return std::unexpected(fmt::format("Lỗi chờ \"{}\": {}", command_line, exit_code.error()));
    }
    out.join();
    err.join();
    if (*exit_code == 0) {
        return {};
    }
    const std::string code =
        exit_code->has_value() ? fmt::format("Some({})", **exit_code) : std::string("None");
    return std::unexpected(
        fmt::format("\"{}\" thất bại (exit code {}).\n--- {} dòng log cuối ---\n{}", command_line,
                    code, build_log_tail::limit, tail->joined()));
}

} // namespace quillamo::workspace
