/*
 * Starts a program through posix_spawn, optionally with piped output, a working folder, its own
 * process group and an inherited descriptor, and collects its exit status. spawn_child gathers the
 * options in a spawn_setup and hands back the pid with the read ends of the pipes. That pid must
 * then be waited for once, by wait_child or reap_in_background, or the ended child stays a zombie.
 * Descriptors are held in unique_fd, so early returns close what was already opened.
 */
#include "workspace/release_child.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/error_text.hpp"

extern char** environ;

namespace quillamo::workspace {

namespace {

// posix_spawn's attributes and file actions, released on every path.
struct spawn_setup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    spawn_setup()
    {
        ::posix_spawnattr_init(&attr);
        ::posix_spawn_file_actions_init(&actions);
    }
    ~spawn_setup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attr);
    }
    // A copy would destroy the same attributes and file actions twice.
    spawn_setup(const spawn_setup&) = delete;
    spawn_setup& operator=(const spawn_setup&) = delete;
};

struct pipe_ends {
    unique_fd read;
    unique_fd write;
};

std::expected<pipe_ends, std::string> make_pipe()
{
    int fds[2];
    // pipe2 sets close-on-exec as it creates the ends, so a child that another thread spawns at
    // that moment can't keep one open and delay end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::unexpected(errno_text(errno));
    }
    return pipe_ends{unique_fd(fds[0]), unique_fd(fds[1])};
}

} // namespace

unique_fd& unique_fd::operator=(unique_fd&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number. -1 stands
    // for owning nothing.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

unique_fd::~unique_fd()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::expected<child_process, std::string> spawn_child(const spawn_request& request)
{
    spawn_setup setup;
    // The host's threads may block or ignore signals (the web engine ignores
    // SIGPIPE; the browser transport's server thread blocks it, and the task
    // threads it starts inherit that); a toolchain must not inherit either.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&setup.attr, &none);
    ::posix_spawnattr_setsigdefault(&setup.attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    // Group 0 means a new group whose id is the child's pid, so a signal to that group also
    // reaches the processes the child starts, unless they change group.
    if (request.own_group) {
        ::posix_spawnattr_setpgroup(&setup.attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    ::posix_spawnattr_setflags(&setup.attr, flags);
    if (request.working_dir) {
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, request.working_dir->c_str());
    }

    pipe_ends out;
    pipe_ends err;
    if (request.pipe_output) {
        auto made_out = make_pipe();
        if (!made_out) {
            return std::unexpected(made_out.error());
        }
        auto made_err = make_pipe();
        if (!made_err) {
            return std::unexpected(made_err.error());
        }
        out = std::move(*made_out);
        err = std::move(*made_err);
        // dup2 leaves the child's 1 and 2 open across exec; every other end
        // is close-on-exec.
        ::posix_spawn_file_actions_adddup2(&setup.actions, out.write.get(), STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&setup.actions, err.write.get(), STDERR_FILENO);
    }

    if (request.inherited_fd) {
        // After the pipes, which may sit at that number. dup2 clears
        // close-on-exec, also when the numbers are equal.
        ::posix_spawn_file_actions_adddup2(&setup.actions, *request.inherited_fd,
                                           inherited_fd_number);
    }

    std::vector<char*> argv;
    // The pointers refer to the strings in request.argv, which outlive the call; the extra slot is
    // for the closing null pointer.
    argv.reserve(request.argv.size() + 1);
    for (const auto& arg : request.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    // Needs a non-empty argv. A name without a slash, such as "sh", is looked up in PATH;
    // "/bin/sh" is taken as it stands.
    const bool search = request.argv.front().find('/') == std::string::npos;
    const int failed =
        search ? ::posix_spawnp(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ)
               : ::posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
    // posix_spawn returns the error number itself, so errno isn't consulted here.
    if (failed != 0) {
        return std::unexpected(errno_text(failed));
    }
    // The parent's write ends close on return, so the reader gets end of file once the child's
    // side has closed its copies.
    return child_process{pid, std::move(out.read), std::move(err.read)};
}

std::expected<std::optional<int>, std::string> wait_child(pid_t pid)
{
    int status = 0;
    // A signal handled by this thread can interrupt the wait with EINTR, which says nothing about
    // the child, so the wait starts again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::unexpected(errno_text(errno));
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // Ended by a signal, so there is no exit code to give.
    return std::nullopt;
}

void reap_in_background(pid_t pid)
{
    // The detached thread may outlive the caller, so it takes the pid by value; nobody else may
    // wait for that pid afterwards.
    std::thread([pid] { (void)wait_child(pid); }).detach();
}

} // namespace quillamo::workspace
