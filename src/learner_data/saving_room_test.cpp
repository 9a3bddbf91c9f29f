// The room check of the folder the web view keeps the learner's storage in.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <limits>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/saving_room.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;

std::size_t entries_below(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::recursive_directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(saving_room, FailedWritesAreJudgedByTheirError)
{
    for (const int err : {ENOSPC, EDQUOT}) {
        EXPECT_EQ(saving_after_error(err), saving::disk_full) << err;
    }
    for (const int err : {EROFS, EACCES, EPERM, EIO, ENOTDIR}) {
        EXPECT_EQ(saving_after_error(err), saving::read_only) << err;
    }
}

// Before the first run nothing below the data folder exists: its nearest
// existing parent is judged, and the check leaves nothing behind.
TEST(saving_room, AFolderNotYetMadeIsJudgedByItsParent)
{
    const temp_folder dir;
    const auto database = store_paths_in(dir.path() / "app").database;
    const auto report = check_room(database, opening_room_bytes);
    EXPECT_EQ(report.state, saving::ok) << report.reason;
    EXPECT_EQ(entries_below(dir.path()), 0u);

    std::filesystem::create_directories(database.parent_path());
    EXPECT_EQ(check_room(database, running_room_bytes).state, saving::ok);
    EXPECT_EQ(entries_below(database.parent_path()), 0u);
}

TEST(saving_room, FaultsAreNamedAndTheirCauseGiven)
{
    const temp_folder dir;
    const auto database = store_paths_in(dir.path()).database;
    std::filesystem::create_directories(database.parent_path());

    const auto short_space = check_room(database, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(short_space.state, saving::disk_full);
    EXPECT_TRUE(short_space.reason.ends_with(" bytes free, 18446744073709551615 needed"))
        << short_space.reason;
    EXPECT_EQ(check_room(database, 1, saving::disk_full).state, saving::disk_full);
    EXPECT_EQ(check_room(database, 1, saving::read_only).state, saving::read_only);
    EXPECT_EQ(entries_below(dir.path()), 3u); // webview, data, localstorage

    // A log file SQLite could not open for writing keeps saves from the disk.
    std::filesystem::create_directory(wal_file(database));
    const auto log = check_room(database, 1);
    EXPECT_EQ(log.state, saving::read_only);
    EXPECT_EQ(log.reason, wal_file(database).string() + ": Is a directory (os error 21)");

    // Where the data folder should be there is a file.
    const auto blocked = store_paths_in(dir.path() / "file").database;
    std::filesystem::create_directories(dir.path());
    {
        std::ofstream(dir.path() / "file") << "x";
    }
    EXPECT_EQ(check_room(blocked, 1).state, saving::read_only);
}

} // namespace
} // namespace quillamo::learner_data
