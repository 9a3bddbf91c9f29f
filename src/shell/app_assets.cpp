/*
 * Answers requests for the front-end files held compressed in the program. respond_app_asset turns
 * the request into a path, looks it up in the table and either sends the stored Brotli bytes or
 * decompresses them. The page is treated apart: it is decompressed whatever encoding was asked
 * for, gets tags in its head and carries two further headers. No state is kept between requests.
 */
#include "shell/app_assets.hpp"

#include <array>
#include <utility>

#include <brotli/decode.h>
#include <fmt/format.h>

namespace quillamo::shell {

namespace {

// Endings match by exact case, so "/a.PNG" falls through to the general binary type. No ending in
// the table is the tail of another, so their order doesn't matter.
std::string_view mime_for(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> table{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".webp", "image/webp"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".opus", "audio/ogg"},
        {".ico", "image/x-icon"},
    }};
    for (const auto& [ending, mime] : table) {
        if (path.ends_with(ending)) {
            return mime;
        }
    }
    return "application/octet-stream";
}

std::string page_tags(const page_facts& facts)
{
    std::string tags;
    if (facts.access == bridge::command_access::authoring) {
        tags += authoring_mode_tag;
    }
    // Tests presence, not value, so a time of 0 would still be written.
    if (facts.double_click_ms) {
        tags += fmt::format("<meta name=\"{}\" content=\"{}\">", handshake::double_click_meta,
                            *facts.double_click_ms);
    }
    return tags;
}

} // namespace

const embedded_asset* find_asset(std::span<const embedded_asset> assets, std::string_view path)
{
    for (const auto& asset : assets) {
        if (asset.path == path) {
            return &asset;
        }
    }
    return nullptr;
}

std::optional<std::string> decompress(const embedded_asset& asset)
{
    std::string out(asset.size, '\0');
    // Holds the room in the buffer going in and the bytes produced coming out. Content longer than
    // asset.size makes the decoder fail, while shorter content succeeds and is caught by the
    // length test: with size 10 and 7 bytes produced, the result is nullopt.
    std::size_t written = out.size();
    const auto result =
        BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &written,
                                reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || written != asset.size) {
        return std::nullopt;
    }
    return out;
}

std::string insert_into_head(std::string html, std::string_view tags)
{
    const auto head_end = html.find("</head>");
    html.insert(head_end == std::string::npos ? 0 : head_end, tags);
    return html;
}

content::response respond_app_asset(std::span<const embedded_asset> assets,
                                    std::string_view path_and_query, asset_encoding encoding,
                                    const page_facts& facts)
{
    // "/release.html?x=1" is cut at position 13; without "?" or "#" the whole string is kept.
    std::string_view path = path_and_query.substr(0, path_and_query.find_first_of("?#"));
    if (path == "/" || path.empty()) {
        path = page_path;
    }
    const bool is_page = path == page_path;
    // Tags can't be inserted into compressed bytes, so the page drops a Brotli request here,
    // before the body is chosen.
    if (is_page) {
        encoding = asset_encoding::identity;
    }
    const embedded_asset* asset = find_asset(assets, path);
    if (asset == nullptr) {
        return {404, "text/plain", {}, "not found"};
    }
    content::response answer{200, std::string(mime_for(path)), {}, {}};
    answer.headers.emplace_back("Content-Type", answer.mime);
    if (encoding == asset_encoding::brotli) {
        answer.body.assign(reinterpret_cast<const char*>(asset->compressed.data()),
                           asset->compressed.size());
        answer.headers.emplace_back("Content-Encoding", "br");
    } else if (auto body = decompress(*asset)) {
        answer.body = std::move(*body);
    } else {
        return {500, "text/plain", {}, "damaged asset"};
    }
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (is_page) {
        answer.body = insert_into_head(std::move(answer.body), page_tags(facts));
        answer.headers.emplace_back("Content-Security-Policy",
                                    std::string(content_security_policy));
        // The tags describe the running program, so a stored copy could show an outdated mode.
        answer.headers.emplace_back("Cache-Control", "no-store");
    }
    return answer;
}

} // namespace quillamo::shell
