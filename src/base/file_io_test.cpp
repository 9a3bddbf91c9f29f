/*
 * Runs the file helpers against real files, pipes and folders in the system's temporary folder.
 * Content is written and read back to check chunking and truncation, and pipes show that opening
 * does not wait. Files made beside a temporary one borrow its unique name and are unlinked by the
 * test itself.
 */
#include <gtest/gtest.h>

#include "base/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quillamo {
namespace {

// A fresh temporary file, removed at the end of the test.
class temp_file {
public:
    temp_file()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "file_io-XXXXXX").string();
        // mkstemp creates the file and replaces the X's inside `pattern`, which then holds the
        // real path.
        const int fd = ::mkstemp(pattern.data());
        EXPECT_GE(fd, 0);
        ::close(fd);
        m_path = pattern;
    }
    ~temp_file() { std::filesystem::remove(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Only a view: the string must outlive it. A temporary made from a literal lasts to the end of the
// full expression, long enough for the calls below.
std::span<const std::byte> as_span(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

TEST(FileIo, WriteAllThenReadFileRoundTrips)
{
    const temp_file file;
    // More than three chunks of 64 KiB, with an uneven rest of 8 KiB and 7 bytes.
    std::string text(200 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pattern repeats every 251 bytes, which does not divide 65536, so a chunk repeated or
        // out of place would change the text.
        text[i] = static_cast<char>(i * 31 % 251);
    }
    const int fd = ::open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write_all(fd, as_span(text)), 0);
    ::close(fd);
    EXPECT_EQ(read_file(file.path()), text);
}

TEST(FileIo, ReadChunksHandsOverAtMost64KiBAndStopsOnFailure)
{
    const temp_file file;
    // At 64 KiB a chunk, 150 KiB takes at least three reads.
    const std::string text(150 * 1024, 'x');
    int fd = ::open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_EQ(write_all(fd, as_span(text)), 0);
    ::close(fd);

    fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::size_t> sizes;
    auto read = read_chunks(fd, [&sizes](std::span<const std::byte> bytes) {
        sizes.push_back(bytes.size());
        return std::expected<void, std::string>{};
    });
    EXPECT_TRUE(read);
    std::size_t total = 0;
    for (const std::size_t size : sizes) {
        // Only the upper bound and the sum are checked, since a read may return less than a full
        // chunk.
        EXPECT_LE(size, 64U * 1024U);
        total += size;
    }
    EXPECT_EQ(total, text.size());

    // The first pass left the descriptor at the end; without the rewind the consumer would not be
    // called.
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    int calls = 0;
    read = read_chunks(fd, [&calls](std::span<const std::byte>) {
        ++calls;
        return std::expected<void, std::string>(std::unexpect, "stop");
    });
    ::close(fd);
    EXPECT_EQ(read, std::unexpected(std::string("stop")));
    // More data was waiting, so a single call shows that the failure stopped the loop.
    EXPECT_EQ(calls, 1);
}

TEST(FileIo, PipesAndFoldersAreRefusedWithoutWaiting)
{
    // Nobody ever opens the other end of the pipe: a blocking open would hang.
    const temp_file holder;
    const auto fifo = holder.path().string() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_file(fifo).error(), not_regular_file_text);
    EXPECT_EQ(open_regular_file(fifo, O_RDONLY).error(), not_regular_file_text);
    // Opening a pipe for writing without waiting fails in open itself when nobody reads, so the
    // error is the system's and its text is not compared.
    EXPECT_FALSE(open_regular_file(fifo, O_WRONLY | O_CREAT | O_TRUNC)); // no reader: refused
    EXPECT_EQ(read_file(std::filesystem::temp_directory_path()).error(), not_regular_file_text);
    ::unlink(fifo.c_str());

    auto file = open_regular_file(holder.path(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(file) << file.error();
    // Of the two flags only O_APPEND may remain: the caller's flag is kept and the temporary
    // O_NONBLOCK is gone.
    EXPECT_EQ(::fcntl(file->get(), F_GETFL) & (O_NONBLOCK | O_APPEND), O_APPEND);
}

TEST(FileIo, WritingInPlaceTakesRegularOrNewFilesOnly)
{
    const temp_file holder;
    ASSERT_TRUE(write_file_in_place(holder.path(), as_span("a longer first text")));
    // The second text is shorter on purpose: without emptying, the file would read "shortger first
    // text".
    ASSERT_TRUE(write_file_in_place(holder.path(), as_span("short")));
    EXPECT_EQ(read_file(holder.path()).value(), "short");
    const auto fresh = holder.path().string() + ".new";
    ASSERT_TRUE(write_file_in_place(fresh, as_span("new")));
    EXPECT_EQ(read_file(fresh).value(), "new");
    ::unlink(fresh.c_str());

    // A pipe with a reader would take the bytes, one without would block the
    // writer: both are refused at once.
    const auto fifo = holder.path().string() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(write_file_in_place(fifo, as_span("x")));
    // A non-blocking reader opens without a writer. With it in place the open for writing
    // succeeds, so the refusal now comes from the type check and carries its text.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(write_file_in_place(fifo, as_span("x")).error(), not_regular_file_text);
    char byte = 0;
    // Zero (no writer left) or an error both mean that no byte got into the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    ::unlink(fifo.c_str());
}

TEST(FileIo, FailuresAreTheSystemsText)
{
    const auto missing = read_file("/nonexistent-folder/none");
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    EXPECT_FALSE(read_file(std::filesystem::temp_directory_path())); // a folder
    // Descriptor -1 is never open, so the first write fails and its errno comes back.
    EXPECT_NE(write_all(-1, as_span("x")), 0);
}

} // namespace
} // namespace quillamo
