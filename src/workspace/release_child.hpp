#pragma once

// Child processes of the release tooling: the build line through the shell
// and the file manager. Started with posix_spawn (never a shell of our own
// making), with the parent's environment, an empty signal mask and every
// signal at its default action.

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillamo::workspace {

// Owns one file descriptor.
class unique_fd {
public:
    unique_fd() = default;
    explicit unique_fd(int fd) : m_fd(fd) {}
    unique_fd(unique_fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    unique_fd& operator=(unique_fd&& other) noexcept;
    unique_fd(const unique_fd&) = delete;
    unique_fd& operator=(const unique_fd&) = delete;
    ~unique_fd();

    int get() const { return m_fd; }

private:
    int m_fd = -1;
};

struct spawn_request {
    // argv[0] names the program: a path, or a name looked up in PATH.
    std::vector<std::string> argv;
    // The child's working folder; none keeps the parent's.
    std::optional<std::filesystem::path> working_dir;
    // Standard output and standard error become pipes to the parent.
    bool pipe_output = false;
    // The child leads a process group of its own, so it can be ended with
    // everything it starts.
    bool own_group = false;
    // A descriptor the child (and what it starts) keeps open as descriptor
    // 3, such as a lock that must live as long as the child does.
    std::optional<int> inherited_fd = std::nullopt;
};

// The descriptor number `inherited_fd` has in the child.
inline constexpr int inherited_fd_number = 3;

struct child_process {
    pid_t pid = -1;
    unique_fd out; // read ends, when piped
    unique_fd err;
};

// Starts the child. Fails with the system's error text (a program that cannot
// be run, a working folder that cannot be entered).
std::expected<child_process, std::string> spawn_child(const spawn_request& request);

// Waits for the child to end: its exit code, or none when a signal ended it.
// Fails with the system's error text.
std::expected<std::optional<int>, std::string> wait_child(pid_t pid);

// Reaps the child on a detached thread once it ends, so it leaves no zombie.
void reap_in_background(pid_t pid);

} // namespace quillamo::workspace
