// One program per data home: the lock refuses a second holder in another
// process, outlives none of its holder's children and goes with a killed holder.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include "app/data_home_lock.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo {
namespace {

namespace fs = std::filesystem;

// Starts `sleep 600` and returns once it runs (its copy of this process's
// descriptors taken and those marked close-on-exec closed).
pid_t start_sleeper()
{
    std::array<int, 2> exec_seen{};
    if (::pipe2(exec_seen.data(), O_CLOEXEC) != 0) {
        std::abort();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("sleep", "sleep", "600", nullptr);
        ::_exit(127);
    }
    ::close(exec_seen[1]);
    char byte = 0;
    (void)!::read(exec_seen[0], &byte, 1); // end of file at the exec
    ::close(exec_seen[0]);
    return child;
}

// A process that takes the lock on `folder`, reports, and waits to be killed;
// with `with_child`, it first starts a program that inherits whatever the
// holder has open and outlives it.
class lock_holder {
public:
    lock_holder(const fs::path& folder, bool with_child)
    {
        std::array<int, 2> ends{};
        if (::pipe(ends.data()) != 0) {
            std::abort();
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            auto lock = data_home_lock::take(folder);
            const pid_t child = lock && with_child ? start_sleeper() : 0;
            const std::array<pid_t, 2> report{lock ? 1 : 0, child};
            (void)!::write(ends[1], report.data(), sizeof report);
            ::pause();
            ::_exit(0);
        }
        ::close(ends[1]);
        std::array<pid_t, 2> report{};
        const bool read = ::read(ends[0], report.data(), sizeof report) == sizeof report;
        ::close(ends[0]);
        m_locked = read && report[0] == 1;
        m_child = report[1];
    }
    ~lock_holder()
    {
        kill();
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
        }
    }
    lock_holder(const lock_holder&) = delete;
    lock_holder& operator=(const lock_holder&) = delete;

    bool locked() const { return m_locked; }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

private:
    pid_t m_pid = 0;
    pid_t m_child = 0;
    bool m_locked = false;
};

TEST(data_home_lock, ASecondProgramIsRefusedUntilTheHolderIsKilled)
{
    const testing::temp_folder work;
    const fs::path data = work.path() / "data" / "com.merrowlane.app.release";
    for (const bool with_child : {false, true}) {
        lock_holder holder(data, with_child);
        ASSERT_TRUE(holder.locked()) << with_child;
        const auto refused = data_home_lock::take(data);
        ASSERT_FALSE(refused) << with_child;
        EXPECT_TRUE(refused.error().busy);
        // The holder's child (a web view process, a toolchain) does not keep it.
        holder.kill();
        EXPECT_TRUE(data_home_lock::take(data)) << with_child;
    }
}

TEST(data_home_lock, AnotherFolderIsUnaffected)
{
    const testing::temp_folder work;
    const lock_holder holder(work.path() / "a", false);
    ASSERT_TRUE(holder.locked());
    EXPECT_TRUE(data_home_lock::take(work.path() / "b"));
}

TEST(data_home_lock, CreatesAMissingFolderPrivateAndLocksAReadOnlyOne)
{
    const testing::temp_folder work;
    const fs::path data = work.path() / "share" / "app";
    ASSERT_TRUE(data_home_lock::take(data));
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700);

    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const lock_holder holder(data, false);
    EXPECT_TRUE(holder.locked());
}

TEST(data_home_lock, AFolderThatCannotBeMadeIsNoBusyFolder)
{
    const testing::temp_folder work;
    std::ofstream(work.path() / "file") << "x";
    const auto failed = data_home_lock::take(work.path() / "file" / "app");
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().busy);
    EXPECT_EQ(failed.error().text, "Not a directory (os error 20)");
}

} // namespace
} // namespace quillamo
