#include "workspace/release_runner.hpp"

#include <cerrno>
#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "workspace/release_child.hpp"

namespace quillamo::workspace {

namespace {

void hand_on(std::string_view line, std::string_view level, const release_log& log,
             build_log_tail& tail)
{
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    std::string text = is_valid_utf8(line) ? std::string(line) : to_utf8_lossy(line);
    log(level, text);
    tail.push(std::move(text));
}

} // namespace

void build_log_tail::push(std::string line)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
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
    std::string partial; // a line split across reads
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
            if (partial.empty()) {
                hand_on(chunk.substr(0, end), level, log, tail);
            } else {
                partial.append(chunk.substr(0, end));
                hand_on(partial, level, log, tail);
                partial.clear();
            }
            chunk.remove_prefix(end + 1);
        }
        partial.append(chunk);
    }
    if (!partial.empty()) {
        hand_on(partial, level, log, tail);
    }
}

std::expected<void, std::string> run_build_process(const std::filesystem::path& folder,
                                                   std::string_view command_line,
                                                   const release_log& log)
{
    log("info", fmt::format("$ {}", command_line));
    auto child = spawn_child({build_shell_command(command_line), folder, true});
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

    const auto exit_code = wait_child(child->pid);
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
