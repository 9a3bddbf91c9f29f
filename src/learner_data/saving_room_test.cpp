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
    const auto paths = store_paths_in(dir.path() / "app");
    const auto report = check_room(paths, opening_room_bytes);
    EXPECT_EQ(report.state, saving::ok) << report.reason;
    EXPECT_EQ(report.folder, dir.path());
    EXPECT_GE(report.free_bytes, opening_room_bytes);
    EXPECT_EQ(entries_below(dir.path()), 0u);

    std::filesystem::create_directories(paths.database.parent_path());
    EXPECT_EQ(check_room(paths, running_room_bytes).folder, paths.database.parent_path());
    EXPECT_EQ(entries_below(paths.database.parent_path()), 0u);
}

// A link below the data home is no folder of the store's: the check judges
// the real folder above it and opens nothing where the link leads.
TEST(saving_room, ALinkBelowTheDataHomeIsNotFollowed)
{
    const temp_folder dir;
    const auto paths = store_paths_in(dir.path() / "home");
    std::filesystem::create_directories(dir.path() / "home" / "webview");
    std::filesystem::create_directories(dir.path() / "elsewhere" / "localstorage");
    std::filesystem::create_directory_symlink(dir.path() / "elsewhere",
                                              dir.path() / "home" / "webview" / "data");
    // Not even a store file there that cannot be written stops the check.
    std::filesystem::create_directory(dir.path() / "elsewhere" / "localstorage" /
                                      paths.database.filename());
    const auto report = check_room(paths, 1);
    EXPECT_EQ(report.state, saving::ok) << report.reason;
    EXPECT_EQ(report.folder, dir.path() / "home" / "webview");
}

TEST(saving_room, FaultsAreNamedAndTheirCauseGiven)
{
    const temp_folder dir;
    const auto paths = store_paths_in(dir.path());
    const auto& database = paths.database;
    std::filesystem::create_directories(database.parent_path());

    const auto short_space = check_room(paths, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(short_space.state, saving::disk_full);
    EXPECT_TRUE(short_space.reason.ends_with(" bytes free, 18446744073709551615 needed"))
        << short_space.reason;
    EXPECT_EQ(short_space.folder, database.parent_path());
    const auto injected_full = check_room(paths, 1, saving::disk_full);
    EXPECT_EQ(injected_full.state, saving::disk_full);
    EXPECT_EQ(injected_full.free_bytes, 0u);
    const auto injected_read_only = check_room(paths, 1, saving::read_only);
    EXPECT_EQ(injected_read_only.state, saving::read_only);
    EXPECT_EQ(injected_read_only.folder, database.parent_path());
    EXPECT_EQ(entries_below(dir.path()), 3u); // webview, data, localstorage

    // A log file SQLite could not open for writing keeps saves from the disk.
    std::filesystem::create_directory(wal_file(database));
    const auto log = check_room(paths, 1);
    EXPECT_EQ(log.state, saving::read_only);
    EXPECT_EQ(log.reason, wal_file(database).string() + ": Is a directory (os error 21)");
    EXPECT_EQ(log.folder, database.parent_path());

    // Where the data folder should be there is a file.
    const auto blocked = store_paths_in(dir.path() / "file");
    {
        std::ofstream(dir.path() / "file") << "x";
    }
    EXPECT_EQ(check_room(blocked, 1).state, saving::read_only);
}

} // namespace
} // namespace quillamo::learner_data
