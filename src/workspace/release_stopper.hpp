#pragma once

// The release builds running in this program, so that a normal exit can end
// their toolchains and wait until each has put its version files back.

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <set>

namespace quillamo::workspace {

class release_stopper {
public:
    // A build starts; false once stopping began (the build must not start).
    bool enter();
    // A build is over, whatever its outcome.
    void leave();

    // The process group of a toolchain now running; ended at once when
    // stopping already began.
    void track(pid_t group);
    void untrack(pid_t group);

    bool stopping() const;

    // Ends every tracked toolchain's process group (SIGKILL), refuses new
    // builds, and waits until every running build has left.
    void stop_all();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    bool m_stopping = false;
    int m_builds = 0;
    std::set<pid_t> m_groups;
};

} // namespace quillamo::workspace
