#include "shell/gtk/gtk_web_processes.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quillamo::shell::gtk {

namespace {

// The name, state and parent of the process whose /proc/<pid>/stat is
// `line`: "<pid> (<name>) <state> <ppid> ..."; the name may hold spaces
// and parentheses, so it ends at the last ')'.
struct process_stat {
    std::string name;
    char state = '?';
    long parent = 0;
};

bool read_stat(const std::filesystem::path& file, process_stat& out)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) {
        return false;
    }
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    out.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    return static_cast<bool>(rest >> out.state >> out.parent);
}

} // namespace

bool web_processes_running()
{
    const long self = ::getpid();
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", listing)) {
        process_stat stat;
        // A process that ended meanwhile has no stat to read.
        if (!read_stat(entry.path() / "stat", stat)) {
            continue;
        }
        const bool ended = stat.state == 'Z' || stat.state == 'X';
        if (stat.parent == self && stat.name.starts_with("WebKit") && !ended) {
            return true;
        }
    }
    // A /proc that cannot be listed tells nothing: the storage check alone decides.
    return false;
}

} // namespace quillamo::shell::gtk
