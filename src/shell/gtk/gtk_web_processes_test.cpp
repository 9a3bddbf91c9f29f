// A child named as the web view's helpers are: running while it runs, ended
// once it has ended, reaped or not.

#include "shell/gtk/gtk_web_processes.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

namespace quillamo::shell::gtk {
namespace {

TEST(WebProcesses, RunningUntilTheHelperEnds)
{
    ASSERT_FALSE(web_processes_running());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        ::prctl(PR_SET_NAME, "WebKitNetworkProcess");
        const char named = 1;
        if (::write(ready[1], &named, 1) == 1) {
            ::pause();
        }
        ::_exit(0);
    }
    char named = 0;
    ASSERT_EQ(::read(ready[0], &named, 1), 1);
    EXPECT_TRUE(web_processes_running());

    ::kill(helper, SIGKILL);
    siginfo_t ended{};
    // Waited for but left unreaped: a zombie has ended.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(helper), &ended, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(web_processes_running());
    ASSERT_EQ(::waitpid(helper, nullptr, 0), helper);
    EXPECT_FALSE(web_processes_running());
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace quillamo::shell::gtk
