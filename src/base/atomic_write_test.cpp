#include <gtest/gtest.h>

#include "base/atomic_write.hpp"
#include "bridge/testing/test_app_handle.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace quillamo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    const testing::temp_folder dir;
    const auto target = dir.path() / "model_stats.json";
    ASSERT_TRUE(atomic_write(target, std::string_view("old")));
    ASSERT_TRUE(atomic_write(target, std::string_view("new")));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"model_stats.json"});
    EXPECT_FALSE(atomic_write(dir.path() / "missing" / "x", std::string_view("x")));
}

TEST(TempFiles, NamesAreRecognisable)
{
    const testing::temp_folder dir;
    auto temp = make_temp_beside(dir.path() / "p1.png");
    ASSERT_TRUE(temp) << temp.error();
    const std::string name = temp->path.filename().string();
    EXPECT_TRUE(name.starts_with(".p1.png.quillamo-tmp-")) << name;
    EXPECT_TRUE(is_temp_file_name(name));
    for (const char* other :
         {"p1.png", ".p1.png", "p1.png.quillamo-tmp-abcdef", ".quillamo-tmp-abcdef",
          ".p1.png.quillamo-tmp-abc", "g1.pack.partial"}) {
        EXPECT_FALSE(is_temp_file_name(other)) << other;
    }
}

TEST(TempFiles, SweepRemovesOnlyWhatKilledRunsLeft)
{
    const testing::temp_folder dir;
    const testing::temp_folder elsewhere;
    // A run killed mid-copy: its file is closed (the lock went with the process).
    auto killed = make_temp_beside(dir.path() / "p1.png");
    ASSERT_TRUE(killed);
    killed->fd.close();
    // A copy still running in this or another program keeps its file open.
    auto running = make_temp_beside(dir.path() / "p2.png");
    ASSERT_TRUE(running);
    // Everything else stays: the real files, a partial download, a link that
    // only looks like a temporary file, a folder of that name.
    std::ofstream(dir.path() / "p1.png") << "picture";
    std::ofstream(dir.path() / "g1.pack.partial") << "resume me";
    std::ofstream(elsewhere.path() / "keep") << "keep";
    fs::create_symlink(elsewhere.path() / "keep", dir.path() / ".x.quillamo-tmp-aaaaaa");
    fs::create_directory(dir.path() / ".y.quillamo-tmp-bbbbbb");

    EXPECT_EQ(remove_stale_temp_files(dir.path()), 1U);
    EXPECT_FALSE(fs::exists(killed->path));
    EXPECT_TRUE(fs::exists(running->path));
    EXPECT_EQ(names_in(dir.path()).size(), 5U);
    EXPECT_EQ(read_file(elsewhere.path() / "keep"), "keep");

    running->fd.close();
    EXPECT_EQ(remove_stale_temp_files(dir.path()), 1U);
    EXPECT_EQ(remove_stale_temp_files(dir.path() / "missing"), 0U);
}

// What a killed run leaves: a temporary file no one holds.
fs::path stale_temp_beside(const fs::path& target)
{
    auto temp = make_temp_beside(target);
    EXPECT_TRUE(temp) << target;
    return temp ? temp->path : fs::path();
}

// The base (here reached through a link, as a data folder may be) is the
// only place a link is followed: a link at the swept folder, on its way or
// inside it leads elsewhere, and nothing there is touched.
TEST(TempFiles, TheSweepFollowsNoLinkBelowItsBase)
{
    const testing::temp_folder dir;
    const auto home = dir.path() / "home";
    const auto home_link = dir.path() / "home-link";
    const auto elsewhere = dir.path() / "elsewhere";
    fs::create_directories(home / "folder");
    fs::create_directories(home / "tree" / "sub");
    fs::create_directories(elsewhere / "inner");
    fs::create_directory_symlink(home, home_link);
    fs::create_directory_symlink(elsewhere, home / "linked");
    fs::create_directory_symlink(elsewhere, home / "way");
    fs::create_directory_symlink(elsewhere, home / "tree" / "sub" / "linked");
    const std::vector<fs::path> outside{stale_temp_beside(elsewhere / "g1.pack"),
                                        stale_temp_beside(elsewhere / "inner" / "p1.png")};
    const std::vector<fs::path> ours{stale_temp_beside(home / "folder" / "p1.png"),
                                     stale_temp_beside(home / "tree" / "sub" / "p1.png")};

    EXPECT_EQ(remove_stale_temp_files(home_link, "linked"), 0U);
    EXPECT_EQ(remove_stale_temp_files_below(home_link, "linked"), 0U);
    EXPECT_EQ(remove_stale_temp_files(home_link, "way/inner"), 0U);
    EXPECT_EQ(remove_stale_temp_files_below(home_link, "way"), 0U);
    EXPECT_EQ(remove_stale_temp_files(home_link, "folder"), 1U);
    EXPECT_EQ(remove_stale_temp_files_below(home_link, "tree"), 1U);
    for (const auto& file : ours) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const auto& file : outside) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

} // namespace
} // namespace quillamo
