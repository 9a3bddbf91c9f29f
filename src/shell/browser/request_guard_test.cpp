/*
 * Calls the request guard's functions directly, with no socket or server, and pins the hosts,
 * origins, tokens and paths they accept or refuse. The host and path tests run tables in which
 * nullopt means refused, and the failing input is printed with each mismatch.
 */
#include "shell/browser/request_guard.hpp"

#include <gtest/gtest.h>

namespace quillamo::shell::browser {
namespace {

TEST(RequestGuard, RoutesOnlyOurHostsWithNoPortOrOurPort)
{
    const struct {
        const char* host;
        std::optional<site> expected;
    } cases[] = {
        {"app.localhost", site::app},
        {"ipc.localhost", site::ipc},
        {"zeb.localhost", site::zeb},
        {"asset.localhost", site::asset},
        {"app.localhost:4000", site::app},
        {"app.localhost:4001", std::nullopt},
        {"app.localhost.evil.example", std::nullopt},
        {"APP.localhost", std::nullopt},
        {"localhost", std::nullopt},
        {"127.0.0.1:4000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Port 4000 stands for our own, so the table's 4001 is a foreign port.
        EXPECT_EQ(site_of_host(c.host, 4000), c.expected) << c.host;
    }
}

TEST(RequestGuard, OriginMustBeTheAppsWhenPresentOrRequired)
{
    EXPECT_TRUE(origin_allowed(std::nullopt, false));
    EXPECT_FALSE(origin_allowed(std::nullopt, true));
    EXPECT_TRUE(origin_allowed("http://app.localhost", true));
    // Not required still means checked when present. The match is on the exact text, so even the
    // default port written out, ":80", is refused, and so is an empty Origin.
    for (const char* foreign : {"null", "http://evil.example", "http://app.localhost:80",
                                "https://app.localhost", "http://zeb.localhost", ""}) {
        EXPECT_FALSE(origin_allowed(foreign, false)) << foreign;
    }
}

TEST(RequestGuard, TokensAreFreshAndComparedWhole)
{
    const auto token = make_token();
    EXPECT_EQ(token.size(), 48u);
    EXPECT_NE(token, make_token());
    EXPECT_TRUE(token_matches(token, token));
    // 47 or 49 characters against 48 fail on length alone, though the shared part is equal.
    EXPECT_FALSE(token_matches(token.substr(0, 47), token));
    // Two empty strings are equal, yet an empty expected token must match nothing.
    EXPECT_FALSE(token_matches("", ""));
    EXPECT_FALSE(token_matches(token + "0", token));
}

TEST(RequestGuard, AnAssetPathStartsWithTheToken)
{
    // A second literal slash has to end the token: "/t0k" has none, and the encoded "%2F" does not
    // count as one. In "//t0k/%2Fa" the first segment is empty, so it fails too.
    const struct {
        const char* path;
        std::optional<std::string_view> rest;
    } cases[] = {
        {"/t0k/%2Fa%2Fp1.png", "/%2Fa%2Fp1.png"},
        {"/t0k/", "/"},
        {"/t0k", std::nullopt},
        {"/t0kk/%2Fa", std::nullopt},
        {"/t0/%2Fa", std::nullopt},
        {"//t0k/%2Fa", std::nullopt},
        {"/%2Fa%2Fp1.png", std::nullopt},
        {"t0k/%2Fa", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asset_path_behind_token(c.path, "t0k"), c.rest) << c.path;
    }
}

TEST(RequestGuard, PageGetsBothTokensAndLinkScriptInItsHead)
{
    const auto page = inject_into_page("<html><head><title>t</title></head><body></body></html>",
                                       "abc123", "def456");
    // Comparing the whole page fixes the order of the tags and their place, after the existing
    // title and right before </head>.
    EXPECT_EQ(page,
              "<html><head><title>t</title><meta name=\"quillamo-token\" content=\"abc123\" />"
              "<meta name=\"quillamo-asset-token\" content=\"def456\" />"
              "<script src=\"/__quillamo/link-click.js\"></script></head><body></body></html>");
}

} // namespace
} // namespace quillamo::shell::browser
