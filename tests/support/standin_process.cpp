/*
 * Spawns a program with its standard output on a pipe, takes the port from the first line it
 * prints and then sends it HTTP requests. The destructor ends the child and reaps it, so start()
 * must succeed before call() is of use.
 */
#include "standin_process.hpp"

#include <httplib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace quillamo::test_support {

standin_process::~standin_process()
{
    // Without a child the pid is -1, and kill() would take that as every process it may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

std::expected<void, std::string> standin_process::start(const std::vector<std::string>& argv)
{
    int out[2];
    if (::pipe(out) != 0) {
        return std::unexpected(std::string("pipe failed"));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the spawn; the list must end with a null
    // pointer.
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const int failed = ::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
        ::close(out[0]);
        // The pid is unspecified after a failed spawn, and the destructor must not signal it.
        m_pid = -1;
        return std::unexpected("cannot start " + argv.at(0));
    }
    std::string line;
    char c = 0;
    // Ends at the newline, or at end of file when the child exits early; the latter needs the
    // parent's write end closed, as done above.
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(out[0]); // the program's later output goes nowhere
    const auto colon = line.rfind(':');
    if (!line.starts_with("listening on http://127.0.0.1:") || colon == std::string::npos) {
        // The child may still be running here; its pid is kept, so the destructor ends it.
        return std::unexpected(argv.at(0) + " did not start: " + line);
    }
    m_port = std::atoi(line.c_str() + colon + 1);
    return {};
}

std::expected<std::string, std::string> standin_process::call(const std::string& method,
                                                              const std::string& path,
                                                              const std::string& body) const
{
    httplib::Client client("127.0.0.1", m_port);
    // Any method other than "GET" is sent as a POST; a GET ignores `body`.
    const auto result =
        method == "GET" ? client.Get(path) : client.Post(path, body, "application/json");
    if (!result) {
        return std::unexpected(httplib::to_string(result.error()));
    }
    if (result->status != 200) {
        return std::unexpected("status " + std::to_string(result->status));
    }
    return result->body;
}

std::string source_path(const std::string& relative)
{
    // Without the variable, paths are relative to the current directory.
    const char* root = std::getenv("QUILLAMO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relative;
}

} // namespace quillamo::test_support
