/*
 * Runs the opening functions against real folders and symbolic links in a temporary directory. The
 * fixture lays out one tree to be opened and a second one beside it that links point to, with
 * different file contents, so reading through a link would show in the text. The table test checks
 * the errno of each refusal; the other test checks that a link is accepted as the base folder but
 * not below it.
 */
#include <gtest/gtest.h>

#include "base/file_io.hpp"
#include "base/open_beneath.hpp"
#include "bridge/testing/test_app_handle.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace quillamo {
namespace {

namespace fs = std::filesystem;

// Gathers the chunks into one string. The outcome of read_chunks is ignored: a failed read leaves
// text missing, which the comparison with the expected content then reveals.
std::string content_of(int fd)
{
    std::string text;
    (void)read_chunks(fd, [&text](std::span<const std::byte> chunk) {
        text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        return std::expected<void, std::string>{};
    });
    return text;
}

// A folder of ours holding links to a folder and a file elsewhere, directly
// and one level down.
class open_beneath_test : public ::testing::Test {
protected:
    // Folders come first, because an ofstream does not create the folders above its file. The link
    // targets exist, so a refusal in the tests comes from the link and not from a dangling target.
    void SetUp() override
    {
        fs::create_directories(ours() / "a" / "b");
        fs::create_directories(elsewhere() / "b");
        std::ofstream(ours() / "a" / "b" / "file") << "ours";
        std::ofstream(elsewhere() / "file") << "elsewhere";
        // Gives "a/linked/b/file" a real file to reach, should the link on the way be followed.
        std::ofstream(elsewhere() / "b" / "file") << "elsewhere";
        fs::create_directory_symlink(elsewhere(), ours() / "linked");
        fs::create_directory_symlink(elsewhere(), ours() / "a" / "linked");
        fs::create_symlink(elsewhere() / "file", ours() / "a" / "file-link");
        // Lies outside ours() and leads to it, to serve as a base folder named through a link.
        fs::create_directory_symlink(ours(), m_dir.path() / "home-link");
    }
    fs::path ours() const { return m_dir.path() / "ours"; }
    fs::path elsewhere() const { return m_dir.path() / "elsewhere"; }

    // Holds both trees side by side, so elsewhere() is never below ours().
    testing::temp_folder m_dir;
};

TEST_F(open_beneath_test, OpensWhatLiesBelowAndNoLink)
{
    // The descriptor stays open for all rows; each open_beneath starts from it again.
    const unique_fd root{::open(ours().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    ASSERT_TRUE(root.valid());
    const struct {
        fs::path relative;
        int flags;
        int error; // 0: opened
    } cases[] = {
        {"a/b/file", O_RDONLY, 0},
        {"a/./b/file", O_RDONLY, 0},
        {"a/b", O_RDONLY | O_DIRECTORY, 0},
        {"", O_RDONLY | O_DIRECTORY, 0},
        {"a/b/missing", O_RDONLY, ENOENT},
        {"a/b/file/x", O_RDONLY, ENOTDIR},
        // A link at the end: no folder when a folder is asked for.
        {"linked", O_RDONLY | O_DIRECTORY, ENOTDIR},
        {"a/linked", O_RDONLY | O_DIRECTORY, ENOTDIR},
        {"a/file-link", O_RDONLY, ELOOP},
        // A link on the way.
        {"linked/file", O_RDONLY, ENOTDIR},
        {"a/linked/b/file", O_RDONLY, ENOTDIR},
        // Out of the folder by the path's own spelling.
        {"a/../a/b/file", O_RDONLY, EINVAL},
        {"..", O_RDONLY | O_DIRECTORY, EINVAL},
        {elsewhere() / "file", O_RDONLY, EINVAL},
    };
    // The value of `opened` may only be used on success and its error only on failure, hence the
    // ASSERT in either branch before anything else is read.
    for (const auto& [relative, flags, error] : cases) {
        const auto opened = open_beneath(root.get(), relative, flags);
        if (error == 0) {
            ASSERT_TRUE(opened) << relative << ": " << opened.error();
        } else {
            ASSERT_FALSE(opened) << relative;
            EXPECT_EQ(opened.error(), error) << relative;
        }
    }
    // The temporary descriptor lives until the end of the full expression, so it is still open
    // while content_of reads.
    EXPECT_EQ(content_of(open_beneath(root.get(), "a/b/file", O_RDONLY).value().get()), "ours");
}

TEST_F(open_beneath_test, TheBaseFolderMayBeALinkButNothingBelowIt)
{
    const auto through_link = open_folder_beneath(m_dir.path() / "home-link", "a/b");
    ASSERT_TRUE(through_link);
    EXPECT_EQ(content_of(open_beneath(through_link->get(), "file", O_RDONLY).value().get()),
              "ours");
    // An empty relative path opens the base folder itself, here through the link.
    EXPECT_TRUE(open_folder_beneath(m_dir.path() / "home-link", {}));
    // Links at the end and on the way are refused alike, whether the base is named directly or
    // through a link.
    for (const fs::path relative : {"linked", "linked/b", "a/linked", "a/linked/b"}) {
        EXPECT_FALSE(open_folder_beneath(ours(), relative)) << relative;
        EXPECT_FALSE(open_folder_beneath(m_dir.path() / "home-link", relative)) << relative;
    }
    EXPECT_EQ(open_folder_beneath(m_dir.path() / "missing", {}).error(), ENOENT);
}

} // namespace
} // namespace quillamo
