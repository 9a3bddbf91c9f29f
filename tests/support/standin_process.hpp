#pragma once

// A stand-in program run as a child process for one test: started with its
// arguments, ready once it prints "listening on http://127.0.0.1:PORT",
// scripted over HTTP, and ended (by its process id) with the object.

#include <expected>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quillamo::test_support {

class standin_process {
public:
    standin_process() = default;
    ~standin_process();
    standin_process(const standin_process&) = delete;
    standin_process& operator=(const standin_process&) = delete;

    // Runs argv[0] (a path) with the rest as arguments and waits for its line.
    std::expected<void, std::string> start(const std::vector<std::string>& argv);

    int port() const { return m_port; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // One request to the program (its control endpoints); the answer's body,
    // or why there was none or it was not 200.
    std::expected<std::string, std::string> call(const std::string& method, const std::string& path,
                                                 const std::string& body = "") const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// The path of a file of the source tree ($QUILLAMO_SOURCE_DIR, set by CTest).
std::string source_path(const std::string& relative);

} // namespace quillamo::test_support
