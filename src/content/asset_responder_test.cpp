#include "content/asset_responder.hpp"

#include <unistd.h>

#include <cctype>
#include <fstream>

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace quillamo::content {
namespace {

std::string encode(const std::string& path)
{
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

class AssetResponder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("asset-responder-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(avatar_dir(m_root));
        write(avatar_dir(m_root) / "p1.png", "PNG");
        write(m_root / "service-account.json", "secret");
        std::filesystem::create_directory_symlink(m_root, avatar_dir(m_root) / "up");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    static void write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path m_root;
};

TEST_F(AssetResponder, ServesPictureBelowTheAvatarFolder)
{
    const auto answer = respond_asset(avatar_dir(m_root), "GET",
                                      "/" + encode((avatar_dir(m_root) / "p1.png").string()));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.mime, "image/png");
    EXPECT_EQ(answer.body, "PNG");
}

TEST_F(AssetResponder, RefusesEverythingElse)
{
    const auto avatars = avatar_dir(m_root);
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(respond_asset(avatars, "GET", c.path).status, c.status) << c.path;
    }
    EXPECT_EQ(respond_asset(avatars, "POST", "/" + encode((avatars / "p1.png").string())).status,
              405);
}

} // namespace
} // namespace quillamo::content
