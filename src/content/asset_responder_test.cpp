/*
 * Checks respond_asset against real files: which paths it serves, which it refuses and with what
 * status, and that a large body is streamed. The fixture builds a small data folder for each test,
 * with a picture in the avatar folder, a key file outside it and a link leading from the first
 * place towards the second. Requests are a slash followed by the percent-encoded absolute path,
 * and bodies are read back through the answer's stream. Several tests move folders or replace the
 * picture, so they depend on the tree being rebuilt every time.
 */
#include "content/asset_responder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "bench_measure.hpp"
#include "content/testing/read_body.hpp"

namespace quillamo::content {
namespace {

// Encodes the slashes too: "/tmp/a b" becomes "%2Ftmp%2Fa%20b". The responder strips literal
// leading slashes before decoding, so an unencoded path would lose its own first slash and be
// refused as relative.
std::string encode(const std::string& path)
{
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and a byte above 127 must print
    // as two hex digits.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// A failed read gives a marker text, so it can't be mistaken for an empty body.
std::string body_of(const response& answer)
{
    return testing::read_body(answer).value_or("<failed>");
}

class asset_responder_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("asset-responder-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(avatar_dir(m_root));
        write(avatar_dir(m_root) / "p1.png", "PNG");
        write(m_root / "service-account.json", "secret");
        // The link makes avatar/up/service-account.json a path that lies below the avatar folder
        // by its text but leaves it on disk.
        std::filesystem::create_directory_symlink(m_root, avatar_dir(m_root) / "up");
    }
    // remove_all deletes links without following them, so the "up" link back to the root causes no
    // loop.
    void TearDown() override { std::filesystem::remove_all(m_root); }
    static void write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path m_root;
};

// Exactly one such header: a missing one fails, and so does a repeated one.
bool kept_by_no_cache(const response& answer)
{
    return std::ranges::count(answer.headers, std::pair<std::string, std::string>{"Cache-Control",
                                                                                  "no-store"}) == 1;
}

TEST_F(asset_responder_test, ServesPictureBelowTheAvatarFolder)
{
    const auto answer =
        respond_asset(m_root, "GET", "/" + encode((avatar_dir(m_root) / "p1.png").string()));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.mime, "image/png");
    EXPECT_EQ(body_of(answer), "PNG");
    EXPECT_TRUE(kept_by_no_cache(answer));
}

// A picture keeps the case its name was chosen with; its type does not depend on it.
TEST_F(asset_responder_test, TheContentTypeFollowsTheExtensionInAnyCase)
{
    // The last entry is a name without a dot: it has no extension, so it gets the fallback type
    // although it spells "PNG".
    for (const auto& [name, type] : std::initializer_list<std::pair<std::string, std::string>>{
             {"p1.JPG", "image/jpeg"},
             {"p2.Jpeg", "image/jpeg"},
             {"p3.PNG", "image/png"},
             {"p4.WebP", "image/webp"},
             {"p5.GIF", "image/gif"},
             {"p6.TXT", "application/octet-stream"},
             {"PNG", "application/octet-stream"}}) {
        write(avatar_dir(m_root) / name, "x");
        const auto answer =
            respond_asset(m_root, "GET", "/" + encode((avatar_dir(m_root) / name).string()));
        EXPECT_EQ(answer.status, 200) << name;
        EXPECT_EQ(answer.mime, type) << name;
    }
}

TEST_F(asset_responder_test, ALargePictureIsStreamedNotRead)
{
    const auto big = avatar_dir(m_root) / "big.png";
    write(big, "");
    // Growing the empty file sets its length without writing data, so 1.5 GiB costs next to no
    // disk space.
    std::filesystem::resize_file(big, std::uint64_t{1536} * 1024 * 1024); // sparse
    // Forgets the peak of earlier tests, so the figure read below belongs to this answer.
    test_support::reset_peak_rss();
    const auto answer = respond_asset(m_root, "GET", "/" + encode(big.string()));
    const long peak_mib = test_support::status_kib("VmHWM:") / 1024;
    fmt::print("Answering a 1.5 GiB picture: peak memory {} MiB\n", peak_mib);
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.stream);
    // The size comes from the file's metadata; the stream is never read here, so the peak covers
    // answering alone.
    EXPECT_EQ(answer.stream->size(), std::uint64_t{1536} * 1024 * 1024);
    EXPECT_TRUE(answer.body.empty());
    EXPECT_LT(peak_mib, 100);
}

TEST_F(asset_responder_test, RefusesEverythingElse)
{
    const auto avatars = avatar_dir(m_root);
    // These are just strings, so the files they name can be created below, before the loop. "%zz"
    // and "%2" fail in decoding; the ".." path normalizes to the data folder's own file; the
    // avatar folder itself is refused because nothing remains below it.
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {"/" + encode((m_root / "service-account.json").string()), 403},
        {"/" + encode((avatars / ".." / ".." / "service-account.json").string()), 403},
        {"/" + encode((avatars / "up" / "service-account.json").string()), 403},
        {"/" + encode(avatars.string()), 403},
        {"/" + encode("/etc/passwd"), 403},
        {"/" + encode("p1.png"), 403},
        {"/%zz", 403},
        {"/%2", 403},
        {"/" + encode((avatars / "p1.png").string()) + "%00", 403},
        {"/" + encode((avatars / "missing.png").string()), 404},
        {"/" + encode((avatars / "link.png").string()), 403},
        {"/" + encode((avatars / "hard.png").string()), 403},
        {"/" + encode((avatars / "pipe.png").string()), 404},
        {"/" + encode((avatars / "folder").string()), 404},
    };
    std::filesystem::create_symlink(m_root / "service-account.json", avatars / "link.png");
    // A hard link is a regular file and passes the link checks on the way; its link count of 2 is
    // what gets it refused.
    std::filesystem::create_hard_link(m_root / "service-account.json", avatars / "hard.png");
    // Nobody writes to the pipe: a blocking open would never return.
    ASSERT_EQ(::mkfifo((avatars / "pipe.png").c_str(), 0600), 0);
    // A folder can be opened for reading, so it is the regular-file check that turns it into a
    // 404, as with the pipe.
    std::filesystem::create_directory(avatars / "folder");
    for (const auto& c : cases) {
        const auto answer = respond_asset(m_root, "GET", c.path);
        EXPECT_EQ(answer.status, c.status) << c.path;
        EXPECT_TRUE(kept_by_no_cache(answer)) << c.path;
    }
    // The picture exists and would be served to a GET, so the method alone decides.
    EXPECT_EQ(respond_asset(m_root, "POST", "/" + encode((avatars / "p1.png").string())).status,
              405);
}

// The data folder may lie behind a link; the avatar folder and the folder on
// its way may not: a link there would serve whatever folder it leads to.
TEST_F(asset_responder_test, OnlyTheDataFolderMayBeALink)
{
    // A p1.png lies at both levels, so each link set up below leads to an existing file: following
    // it would give 200, and a 403 shows that the link itself was refused.
    const auto elsewhere = m_root / "elsewhere";
    std::filesystem::create_directories(elsewhere / "avatar");
    write(elsewhere / "p1.png", "ELSEWHERE");
    write(elsewhere / "avatar" / "p1.png", "ELSEWHERE");
    const auto home_link = m_root / "home-link";
    std::filesystem::create_directory_symlink(m_root, home_link);
    const auto get = [](const std::filesystem::path& home, const std::filesystem::path& file) {
        return respond_asset(home, "GET", "/" + encode(file.string()));
    };
    // Through the link, by either name of the picture.
    for (const auto& file : {avatar_dir(home_link) / "p1.png", avatar_dir(m_root) / "p1.png"}) {
        // The first name matches the avatar folder as given; the second matches after the
        // responder has resolved home-link to its real path.
        const auto answer = get(home_link, file);
        EXPECT_EQ(answer.status, 200) << file;
        EXPECT_EQ(body_of(answer), "PNG") << file;
    }

    const auto user_content = m_root / "user-content";
    std::filesystem::rename(avatar_dir(m_root), m_root / "avatar-aside");
    std::filesystem::create_directory_symlink(elsewhere, avatar_dir(m_root));
    EXPECT_EQ(get(m_root, avatar_dir(m_root) / "p1.png").status, 403);
    // Naming the link's target directly does not help either: opening the avatar folder already
    // fails, before the path is compared.
    EXPECT_EQ(get(m_root, elsewhere / "p1.png").status, 403);
    EXPECT_EQ(get(home_link, avatar_dir(home_link) / "p1.png").status, 403);

    // Moves the whole folder aside, the avatar link inside it included, so that user-content
    // itself can become the link. The avatar folder behind it is then a real one.
    std::filesystem::rename(user_content, m_root / "user-content-aside");
    std::filesystem::create_directory_symlink(elsewhere, user_content);
    EXPECT_EQ(get(m_root, avatar_dir(m_root) / "p1.png").status, 403);
    EXPECT_EQ(get(m_root, elsewhere / "avatar" / "p1.png").status, 403);
}

TEST_F(asset_responder_test, SwappingThePictureForALinkNeverServesTheLinkedFile)
{
    // Another process swaps the picture for a link to the key file and back
    // while the page keeps asking: no answer may carry the key file's bytes.
    const auto avatars = avatar_dir(m_root);
    const auto picture = avatars / "p1.png";
    const auto as_file = avatars / "swap-file";
    const auto as_link = avatars / "swap-link";
    std::atomic<bool> stop = false;
    // New content is prepared under a side name and renamed over the picture. A rename replaces
    // the name in one step, so a request finds either a complete picture or the link, never a gap
    // or a half-written file.
    std::thread swapper([&] {
        while (!stop) {
            write(as_file, "PNG");
            std::filesystem::rename(as_file, picture);
            // create_symlink throws if the name is taken; the rename after it frees the name for
            // the next round.
            std::filesystem::create_symlink(m_root / "service-account.json", as_link);
            std::filesystem::rename(as_link, picture);
        }
    });
    const auto target = "/" + encode(picture.string());
    int served = 0;
    int refused = 0;
    for (int i = 0; i < 5000; ++i) {
        const auto answer = respond_asset(m_root, "GET", target);
        // Read while the swapping goes on: the stream holds the file that was opened, so a later
        // change of the name can't alter these bytes.
        const auto body = body_of(answer);
        ASSERT_EQ(body.find("secret"), std::string::npos) << i;
        if (answer.status == 200) {
            EXPECT_EQ(body, "PNG");
            ++served;
        } else {
            // Counts more than the link: a picture replaced between its opening and the check of
            // its link count has 0 names left and is refused too.
            ++refused;
        }
    }
    stop = true;
    swapper.join();
    fmt::print("Swap loop: {} answers with the picture, {} refused, none with the key file\n",
               served, refused);
    // A finished round leaves the link in place. Writing straight to the picture's path would go
    // through it and overwrite the key file, hence the side name and rename again.
    write(as_file, "PNG");
    std::filesystem::rename(as_file, picture);
    EXPECT_EQ(body_of(respond_asset(m_root, "GET", target)), "PNG");
}

} // namespace
} // namespace quillamo::content
