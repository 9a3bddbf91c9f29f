// The learner file commands and avatar_path under the application-data folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/learner_file_commands.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/paths.hpp"

namespace quillamo {
namespace {

using testing::temp_folder;
using testing::test_app_handle;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a comparison with non-empty text also proves that the file exists.
std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// `rest` after a PNG signature: what a chosen picture starts with.
std::string picture(std::string_view rest)
{
    // The signature is what lets the content pass the check on the first bytes; upload_avatar
    // never decodes the rest, so any text can follow it.
    return std::string("\x89PNG\r\n\x1a\n") + std::string(rest);
}

// Creates missing parent folders and replaces an existing file, so a test can put a stored picture
// in place before any upload has made the avatar folder.
void write(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class learner_files_test : public ::testing::Test {
protected:
    // Must stay the first member: app and avatars are initialized from dir.path(), and members are
    // initialized in the order of their declaration.
    temp_folder dir;
    test_app_handle app{dir.path() / "data"};
    fs::path avatars = dir.path() / "data" / "user-content" / "avatar";

    // A chosen picture: `content` after a PNG signature.
    fs::path source(const std::string& name, std::string_view content)
    {
        const auto path = dir.path() / "chosen" / name;
        write(path, picture(content));
        return path;
    }

    // Lists every name in the avatar folder, so a temporary file left behind by an upload would
    // show up in the comparisons as well. A folder that does not exist yet gives an empty list.
    std::vector<std::string> stored()
    {
        std::vector<std::string> names;
        if (fs::exists(avatars)) {
            for (const auto& entry : fs::directory_iterator(avatars)) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Directory iteration has no fixed order. Sorting goes by byte, which puts upper case
        // first: "p1.PNG" comes before "p1.gif".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(AvatarExtension, TakesTheLastExtensionUnchanged)
{
    EXPECT_EQ(avatar_extension("/a/b/pic.PNG"), "PNG");
    EXPECT_EQ(avatar_extension("/a/b/pic.tar.webp"), "webp");
    EXPECT_EQ(avatar_extension("/a/b/pic"), "jpg");
    EXPECT_EQ(avatar_extension("/a/b/.hidden"), "jpg");
    EXPECT_EQ(avatar_extension("/a.dir/pic"), "jpg");
    // A leading dot starts a hidden name and no extension, but here the last dot is the second
    // character, so "x" counts.
    EXPECT_EQ(avatar_extension("/a/b/..x"), "x");
    // A dot with nothing after it gives an empty extension, not the "jpg" used when there is no
    // dot.
    EXPECT_EQ(avatar_extension("/a/b/pic."), "");
    EXPECT_EQ(avatar_extension("/a/b/pic.png/"), "png");
    EXPECT_EQ(avatar_extension("/a/.."), "jpg");
    EXPECT_EQ(avatar_extension(""), "jpg");
    // The byte 0xFF never occurs in UTF-8, so the name falls back to "jpg".
    EXPECT_EQ(avatar_extension("/a/pic.\xff"), "jpg");
}

// Asking for the path already creates user-content, while the avatar folder itself waits until
// upload_avatar has accepted a source.
TEST_F(learner_files_test, AvatarPathCreatesUserContentOnly)
{
    const auto path = workspace::avatar_path(app, "p-1", "png");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, avatars / "p-1.png");
    EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "user-content"));
    EXPECT_FALSE(fs::exists(avatars));

    test_app_handle lost{fs::path{}, "unknown path"};
    EXPECT_EQ(workspace::avatar_path(lost, "p", "png").error(), "unknown path");

    // With a regular file as the data folder, user-content cannot be created below it, and the
    // system's error text comes back.
    write(dir.path() / "file", "x");
    test_app_handle blocked{dir.path() / "file"};
    const auto failed = workspace::avatar_path(blocked, "p", "png");
    ASSERT_FALSE(failed.has_value());
    EXPECT_NE(failed.error().find("os error"), std::string::npos);
}

// Extensions are compared by exact bytes: "PNG" equals none of the four usual ones, so p1.png is
// deleted along with jpg, jpeg and webp. The gif stays because it is not in that list, and p2
// because the removal goes by profile.
TEST_F(learner_files_test, UpperCaseExtensionIsKeptAndTheUsualOnesDeleted)
{
    for (const char* ext : {"jpg", "jpeg", "png", "webp", "gif"}) {
        write(avatars / (std::string("p1.") + ext), "old");
    }
    write(avatars / "p2.png", "other profile");
    const auto saved = upload_avatar(app, "p1", source("Pic.PNG", "new").string());
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, avatars / "p1.PNG");
    EXPECT_EQ(read_all(*saved), picture("new"));
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.PNG", "p1.gif", "p2.png"}));
}

// The bytes are a PNG signature, yet the name decides: without an extension the picture is stored
// as jpg, whatever its content.
TEST_F(learner_files_test, NoExtensionStoresJpg)
{
    const auto saved = upload_avatar(app, "p1", source("picture", "bytes").string());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->filename(), "p1.jpg");
}

TEST_F(learner_files_test, ChangingBetweenPngAndJpgKeepsOnlyOne)
{
    ASSERT_TRUE(upload_avatar(app, "p1", source("a.png", "png").string()));
    ASSERT_TRUE(upload_avatar(app, "p1", source("b.jpg", "jpg").string()));
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.jpg"}));
    ASSERT_TRUE(upload_avatar(app, "p1", source("a.png", "png").string()));
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.png"}));
}

TEST_F(learner_files_test, SameFileTwiceGivesTheSamePath)
{
    const auto src = source("a.webp", "one").string();
    const auto first = upload_avatar(app, "p1", src);
    // Changes the chosen file between the uploads, so the last check proves that the second one
    // replaced the stored picture and did not just answer the old path.
    write(src, picture("two"));
    const auto second = upload_avatar(app, "p1", src);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(read_all(*second), picture("two"));
}

// Source and destination are one file here. The upload reads it into a temporary file and renames
// that over it, so the open source is never truncated; writing straight to the destination would
// empty it before it was read.
TEST_F(learner_files_test, ChoosingTheStoredPictureItselfKeepsIt)
{
    const auto first = upload_avatar(app, "p1", source("a.png", "picture bytes").string());
    ASSERT_TRUE(first.has_value());
    const auto again = upload_avatar(app, "p1", first->string());
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(read_all(*again), picture("picture bytes"));
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.png"}));
}

// The source is opened before the avatar folder is touched, so both refusals leave the two stored
// files, names and bytes, as they were. Those files need no signature, since only the source is
// checked.
TEST_F(learner_files_test, FailedCopyKeepsTheStoredPictures)
{
    write(avatars / "p1.png", "stored png");
    write(avatars / "p1.jpg", "stored jpg");
    const auto failed = upload_avatar(app, "p1", (dir.path() / "missing.jpg").string());
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(),
              "Không sao chép được ảnh đại diện: No such file or directory (os error 2)");
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.jpg", "p1.png"}));
    EXPECT_EQ(read_all(avatars / "p1.jpg"), "stored jpg");

    // A folder is no picture either.
    fs::create_directories(dir.path() / "folder.png");
    const auto folder = upload_avatar(app, "p1", (dir.path() / "folder.png").string());
    ASSERT_FALSE(folder.has_value());
    EXPECT_TRUE(folder.error().starts_with("Không sao chép được ảnh đại diện: "));
    EXPECT_EQ(read_all(avatars / "p1.png"), "stored png");
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.jpg", "p1.png"}));
}

TEST_F(learner_files_test, PipeAsSourceIsRefusedAtOnceAndLeavesNothing)
{
    // A stored picture shows that the refusal comes before any replacement or deletion. A plain
    // blocking open of the pipe would hang the test at the upload.
    write(avatars / "p1.jpg", "stored jpg");
    const auto fifo = dir.path() / "chosen.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // no writer ever comes
    const auto refused = upload_avatar(app, "p1", fifo.string());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Không sao chép được ảnh đại diện: not a regular file");
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.jpg"}));
}

TEST_F(learner_files_test, OnlyPicturesOfAtMost16MiBAreTaken)
{
    using namespace std::string_literals;
    write(avatars / "p1.jpg", "stored jpg");
    const std::string gif = "GIF89a" + std::string(20, 'x');
    // Rows with NUL bytes need the s suffix, since a plain literal would be cut at the first NUL.
    // "WEBP" is looked for at offset 8, where the WAVE row has other text. "GIF87a" passes with
    // six bytes although up to twelve are read, while four bytes of the PNG signature are too few.
    const struct {
        std::string name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"a.png", picture("x"), true},
        {"a.jpg", "\xFF\xD8\xFF\xE0 jfif", true},
        {"a.webp", "RIFF\x10\0\0\0WEBPVP8 "s, true},
        {"a.gif", gif, true},
        {"a.gif", "GIF87a", true},
        {"a.png", "\x89PNG", false},
        {"a.webp", "RIFF\x10\0\0\0WAVEfmt "s, false},
        {"a.jpg", "not a picture", false},
        {"a.jpg", "", false},
        {"a.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", false},
    };
    for (const auto& c : cases) {
        const auto path = dir.path() / "chosen" / c.name;
        write(path, c.bytes);
        const auto saved = upload_avatar(app, "p1", path.string());
        EXPECT_EQ(saved.has_value(), c.taken) << c.bytes;
        if (!c.taken) {
            EXPECT_EQ(saved.error(), "Ảnh đại diện phải là file ảnh PNG, JPEG, WebP hoặc GIF");
        }
    }
    // The gif from the loop survives this upload, since gif is not among the extensions removed;
    // that is why p1.gif is still there at the end.
    ASSERT_TRUE(upload_avatar(app, "p1", source("b.jpg", "jpg").string()));

    // One byte past the limit (a sparse file: nothing of it is read).
    const auto large = source("large.png", "");
    // 16 * 1024 * 1024 + 1 = 16777217 bytes: the size check refuses it before the first bytes are
    // looked at.
    fs::resize_file(large, max_avatar_bytes + 1);
    EXPECT_EQ(upload_avatar(app, "p1", large.string()).error(),
              "Ảnh đại diện lớn quá: tối đa 16 MiB");
    // Exactly 16777216 bytes pass, because only a larger size is refused. Shrinking cuts the end,
    // so the signature at the start remains.
    fs::resize_file(large, max_avatar_bytes);
    EXPECT_TRUE(upload_avatar(app, "p1", large.string()));
    EXPECT_EQ(fs::file_size(avatars / "p1.png"), max_avatar_bytes);
    EXPECT_EQ(stored(), (std::vector<std::string>{"p1.gif", "p1.png"}));
}

// An flock belongs to the open file description, and each upload opens the folder anew, so two
// threads exclude each other as two processes would. Without the lock both could rename first and
// then each delete the other's picture, leaving none.
TEST_F(learner_files_test, TwoUploadsAtOnceLeaveOnePicture)
{
    // Each thread stands for a program: their flocks exclude each other.
    const auto png = source("a.png", "png").string();
    const auto jpg = source("b.jpg", "jpg").string();
    // Repeated because a bad interleaving depends on timing and may not show in a single round.
    for (int round = 0; round < 100; ++round) {
        std::thread other([&] { EXPECT_TRUE(upload_avatar(app, "p1", png)); });
        EXPECT_TRUE(upload_avatar(app, "p1", jpg));
        other.join();
        const auto left = stored();
        // Zero would mean that each upload deleted the other's picture, two that a deletion was
        // missed or a temporary file stayed behind.
        ASSERT_EQ(left.size(), 1U) << round;
        EXPECT_TRUE(left[0] == "p1.png" || left[0] == "p1.jpg") << left[0];
    }
}

TEST_F(learner_files_test, ProfileIdMustBeAPlainName)
{
    const auto src = source("a.png", "x").string();
    // The explicit length 3 keeps the NUL inside the last id; without it the string would be just
    // "a", a valid name.
    for (const std::string& id :
         {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
          std::string("a\\b"), std::string("a:b"), std::string("a\nb"), std::string("a\x7f"),
          std::string("a\0b", 3)}) {
        const auto refused = upload_avatar(app, id, src);
        ASSERT_FALSE(refused.has_value()) << id;
    }
    // The id is checked before avatar_path is called, which would otherwise have created
    // user-content.
    EXPECT_FALSE(fs::exists(dir.path() / "data")); // nothing touched
}

// The text of the data folder error is passed on as it is, without the prefix that copy failures
// get.
TEST_F(learner_files_test, UnresolvedDataFolderFailsWithItsText)
{
    test_app_handle lost{fs::path{}, "unknown path"};
    EXPECT_EQ(upload_avatar(lost, "p1", source("a.png", "x").string()).error(), "unknown path");
}

TEST_F(learner_files_test, AvatarFolderThatCannotBeCreated)
{
    // A regular file named avatar lets avatar_path succeed, so the failure comes from creating the
    // folder in upload_avatar.
    write(dir.path() / "data" / "user-content" / "avatar", "a file in the way");
    const auto failed = upload_avatar(app, "p1", source("a.png", "x").string());
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().find("Không"), std::string::npos); // the system's text alone
    EXPECT_NE(failed.error().find("os error"), std::string::npos);
}

TEST_F(learner_files_test, WriteBinaryFile)
{
    const auto target = dir.path() / "cert.png";
    ASSERT_TRUE(write_binary_file(target.string(), "Zm9vYmFy"));
    EXPECT_EQ(read_all(target), "foobar");
    // One byte over six: without emptying, writing "f" over "foobar" would leave "foobar".
    ASSERT_TRUE(write_binary_file(target.string(), "Zg=="));
    EXPECT_EQ(read_all(target), "f"); // emptied first

    ASSERT_TRUE(write_binary_file((dir.path() / "empty.png").string(), ""));
    EXPECT_EQ(fs::file_size(dir.path() / "empty.png"), 0u);
}

TEST_F(learner_files_test, WriteBinaryFileRefusesBadBase64AndWritesNothing)
{
    const auto target = dir.path() / "out.png";
    // Strict decoding refuses missing padding, a line break inside the text and a data URL prefix.
    // Decoding comes before the file is opened, so the target never appears.
    for (const char* text : {"Zg", "Zm9v\nYmFy", "data:image/png;base64,Zm9v"}) {
        const auto failed = write_binary_file(target.string(), text);
        ASSERT_FALSE(failed.has_value()) << text;
        EXPECT_TRUE(failed.error().starts_with("Không giải mã được base64: ")) << failed.error();
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(write_binary_file(target.string(), "Zg").error(),
              "Không giải mã được base64: Invalid padding");
}

TEST_F(learner_files_test, WriteBinaryFileRefusesAPipeWithoutWaiting)
{
    // A save dialog can answer any path: a pipe with a reader, or none, is
    // refused at once and nothing is written to it.
    const auto fifo = dir.path() / "giay-khen.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No reader yet: a write-only open would wait for one, or fail at once with O_NONBLOCK. Only
    // the prefix is compared, as the reason may differ from the one given when a reader exists.
    EXPECT_TRUE(write_binary_file(fifo.string(), "Zm9v")
                    .error()
                    .starts_with("Không ghi được " + fifo.string() + ": "));
    // O_NONBLOCK lets the reading end open although no writer exists.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(write_binary_file(fifo.string(), "Zm9v").error(),
              "Không ghi được " + fifo.string() + ": not a regular file");
    char byte = 0;
    // Zero is end of file with no writer, -1 an empty pipe that still has one; only 1 would mean
    // that a byte was written.
    EXPECT_LE(::read(reader, &byte, 1), 0); // nothing arrived
    ::close(reader);

    // The legitimate save beside it still works.
    ASSERT_TRUE(write_binary_file((dir.path() / "ok.png").string(), "Zm9v"));
    EXPECT_EQ(read_all(dir.path() / "ok.png"), "foo");
}

// Unlike upload_avatar, which creates its own folder, this command leaves a missing parent missing
// and reports the system's error.
TEST_F(learner_files_test, WriteBinaryFileNeverCreatesFolders)
{
    const auto target = dir.path() / "missing" / "out.png";
    EXPECT_EQ(write_binary_file(target.string(), "Zm9v").error(),
              "Không ghi được " + target.string() + ": No such file or directory (os error 2)");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST_F(learner_files_test, PathsHoldingNulNameNoFile)
{
    // The system would stop at the NUL and reach the file named by the part before it.
    const auto cut = dir.path() / "cut";
    // The length 5 counts the NUL and ".png"; without it the constructor would stop at the NUL and
    // add nothing.
    const std::string target = cut.string() + std::string("\0.png", 5);
    EXPECT_EQ(write_binary_file(target, "Zm9v").error(),
              "Không ghi được " + target + ": Invalid argument (os error 22)");
    EXPECT_FALSE(fs::exists(cut));

    // The part before the NUL names a real picture, so without the check the upload would succeed
    // with a file other than the one named.
    const auto src = source("real", "not this one").string() + std::string("\0/x.png", 7);
    EXPECT_EQ(upload_avatar(app, "p1", src).error(),
              "Không sao chép được ảnh đại diện: Invalid argument (os error 22)");
    EXPECT_EQ(stored(), std::vector<std::string>{});
}

TEST_F(learner_files_test, RowsAnswerSavedPathAndNull)
{
    // The rows are used by position below: upload_avatar first, write_binary_file second.
    auto rows = learner_file_commands(app);
    ASSERT_EQ(rows.size(), 2u);
    const auto src = source("a.png", "x").string();
    nlohmann::json args{{"profileId", "p1"}, {"srcPath", src}};
    auto saved = rows[0].run(bridge::payload{args});
    ASSERT_TRUE(saved.has_value());
    nlohmann::ordered_json want;
    want["path"] = (avatars / "p1.png").string();
    // Comparing the whole dump also rules out extra keys in the answer.
    EXPECT_EQ(saved->dump(), want.dump());

    const auto target = (dir.path() / "c.png").string();
    auto written =
        rows[1].run(bridge::payload{nlohmann::json{{"path", target}, {"base64Data", "Zm9v"}}});
    ASSERT_TRUE(written.has_value());
    // A JSON null is the successful answer, distinct from a result that holds an error.
    EXPECT_TRUE(written->is_null());
    // A missing key is answered with an argument error naming the key and the command, not with
    // one of write_binary_file's own messages.
    EXPECT_EQ(rows[1].run(bridge::payload{nlohmann::json{{"path", target}}}).error(),
              "invalid args `base64Data` for command `write_binary_file`: command "
              "write_binary_file missing required key base64Data");
}

} // namespace
} // namespace quillamo
