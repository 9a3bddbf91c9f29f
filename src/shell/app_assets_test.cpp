/*
 * Checks how the embedded files are answered, using small tables whose contents are compressed on
 * the spot. The first test covers lookup, types, encodings and error statuses, the second the tags
 * put into the page, and the third the wording of the policy. The tables hold views and spans, so
 * the strings and byte vectors behind them must outlive each call.
 */
#include "shell/app_assets.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <brotli/encode.h>

namespace quillamo::shell {
namespace {

std::vector<unsigned char> compress(const std::string& text)
{
    // The encoder reads size as the room available and overwrites it with the length used. The
    // later resize cuts off the unused tail, so the table's span covers just the compressed
    // stream.
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(
        BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
    out.resize(size);
    return out;
}

// Names are compared by exact case and the first match wins. A missing header gives an empty
// string, which is how the tests below check for absence.
std::string header(const content::response& answer, std::string_view name)
{
    for (const auto& [key, value] : answer.headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

TEST(AppAssets, ServesDecompressedFilesWithTypesAndThePolicyOnThePage)
{
    const std::string page = "<!doctype html><title>Quillamo Lớp 1</title>";
    const std::string script = "console.log(1)";
    const auto page_bytes = compress(page);
    const auto script_bytes = compress(script);
    const std::vector<unsigned char> damaged{1, 2, 3};
    // Sizes must be byte counts of the decompressed text, as decompress rejects any other length;
    // the page title has a letter that takes more than one byte.
    const embedded_asset table[] = {
        {"/release.html", page_bytes, page.size()},
        {"/assets/release-abcdefgh.js", script_bytes, script.size()},
        {"/assets/broken.css", damaged, 10},
    };

    // Default facts add no tags, so the body must equal the source page for all three spellings.
    for (const char* path : {"/", "/release.html", "/release.html?x=1"}) {
        const auto answer = respond_app_asset(table, path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, page) << path;
        EXPECT_EQ(header(answer, "Content-Security-Policy"), content_security_policy) << path;
        EXPECT_EQ(header(answer, "Content-Type"), "text/html; charset=utf-8") << path;
    }
    const auto js = respond_app_asset(table, "/assets/release-abcdefgh.js");
    EXPECT_EQ(js.body, script);
    EXPECT_EQ(js.mime, "text/javascript; charset=utf-8");
    EXPECT_EQ(header(js, "Content-Security-Policy"), "");

    const auto stored =
        respond_app_asset(table, "/assets/release-abcdefgh.js", asset_encoding::brotli);
    EXPECT_EQ(stored.body, std::string(script_bytes.begin(), script_bytes.end()));
    EXPECT_EQ(header(stored, "Content-Encoding"), "br");

    EXPECT_EQ(respond_app_asset(table, "/missing.js").status, 404);
    // The three stored bytes don't decompress to the stated 10, so decompress gives nullopt and
    // the answer is 500.
    EXPECT_EQ(respond_app_asset(table, "/assets/broken.css").status, 500);
}

TEST(AppAssets, OnlyThePageCarriesItsFactsAtTheEndOfItsHead)
{
    const std::string page = "<html><head><title>t</title></head><body></body></html>";
    // Contains "</head>" so that inserting tags into a file other than the page would change the
    // script and fail the comparison below.
    const std::string script = "let head = '</head>';";
    const auto page_bytes = compress(page);
    const auto script_bytes = compress(script);
    const embedded_asset table[] = {{"/release.html", page_bytes, page.size()},
                                    {"/a.js", script_bytes, script.size()}};
    using enum bridge::command_access;

    const page_facts desktop_authoring{.access = authoring, .double_click_ms = 400};
    // Asks for Brotli on purpose: the page must still come back as plain text, with its tags and
    // no Content-Encoding.
    const auto authoring_page =
        respond_app_asset(table, "/", asset_encoding::brotli, desktop_authoring);
    EXPECT_EQ(
        authoring_page.body,
        "<html><head><title>t</title><meta name=\"quillamo-mode\" content=\"authoring\">"
        "<meta name=\"quillamo-double-click-ms\" content=\"400\"></head><body></body></html>");
    EXPECT_EQ(header(authoring_page, "Content-Encoding"), "");
    // Learner access without a double-click time yields an empty tag string, so the page stays as
    // it was.
    EXPECT_EQ(respond_app_asset(table, "/release.html", asset_encoding::identity,
                                {.access = learner, .double_click_ms = std::nullopt})
                  .body,
              page);
    EXPECT_EQ(respond_app_asset(table, "/a.js", asset_encoding::identity, desktop_authoring).body,
              script);
    EXPECT_EQ(insert_into_head("<p>no head</p>", "<meta>"), "<meta><p>no head</p>");
}

TEST(AppAssets, PolicyAddsOnlyTheAssetSchemeToConnectSrc)
{
    // The closing semicolon is part of the match, so a source added after blob: in connect-src
    // would fail this test.
    EXPECT_NE(content_security_policy.find(
                  "connect-src 'self' zeb: http://zeb.localhost ipc: http://ipc.localhost asset: "
                  "http://asset.localhost blob:;"),
              std::string_view::npos);
    EXPECT_NE(content_security_policy.find("script-src 'self'; style-src 'self' 'unsafe-inline'"),
              std::string_view::npos);
}

} // namespace
} // namespace quillamo::shell
