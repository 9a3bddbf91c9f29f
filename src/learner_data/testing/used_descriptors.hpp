#pragma once

// Test support: a process with every descriptor it may open in use, as a
// system call that fails for a moment finds it.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/error_text.hpp"

namespace quillamo::learner_data::testing {

// Every descriptor this process may open taken, until given back.
class used_descriptors {
public:
    void take()
    {
        // The sanitizers check a virtual call's type the first time it is made,
        // and that check needs a descriptor: the error text is made once before.
        (void)errno_text(EMFILE);
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        const rlimit few{64, m_limit.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &few);
        for (int fd = 0; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
            m_taken.push_back(fd);
        }
    }
    void give_back()
    {
        for (const int fd : m_taken) {
            ::close(fd);
        }
        m_taken.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    std::vector<int> m_taken;
    rlimit m_limit{};
};

// Whether `check` answers true in a child process of its own whose
// descriptors are all in use.
inline bool holds_without_descriptors(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        used_descriptors used;
        used.take();
        std::_Exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace quillamo::learner_data::testing
