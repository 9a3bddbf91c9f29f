#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/command.hpp"
#include "content/response.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell {

// One front-end file carried inside the program, Brotli-compressed.
struct embedded_asset {
    std::string_view path; // from the site root, beginning with "/"
    std::span<const unsigned char> compressed;
    std::size_t size; // decompressed
};

// The program's table, generated at build time from web/dist (and the
// shell's own page scripts under "/__quillamo/").
std::span<const embedded_asset> embedded_assets();

const embedded_asset* find_asset(std::span<const embedded_asset> assets, std::string_view path);

// Decompresses one asset; nullopt when the stored bytes are damaged.
std::optional<std::string> decompress(const embedded_asset& asset);

// The content-security policy served with the page. Beside the schemes the
// page needs, connect-src also allows the asset scheme.
inline constexpr std::string_view content_security_policy =
    "default-src 'self'; img-src 'self' zeb: http://zeb.localhost asset: http://asset.localhost "
    "data:; media-src 'self' zeb: http://zeb.localhost blob:; connect-src 'self' zeb: "
    "http://zeb.localhost ipc: http://ipc.localhost asset: http://asset.localhost blob:; "
    "script-src 'self'; style-src 'self' 'unsafe-inline'";

inline constexpr std::string_view page_path = "/release.html";

enum class asset_encoding { identity, brotli };

// How the page learns that the program runs in authoring mode; a page served
// in learner mode carries no mode tag. It only decides what the page shows:
// the dispatcher's access gate stays the guard.
inline constexpr std::string_view authoring_mode_tag =
    "<meta name=\"quillamo-mode\" content=\"authoring\">";
static_assert(authoring_mode_tag.find(handshake::mode_meta) != std::string_view::npos);

// Puts `tags` at the end of the page's <head>, or before everything when it
// has none.
std::string insert_into_head(std::string html, std::string_view tags);

// What the page is told in its <head>.
struct page_facts {
    // With `authoring` access, the mode tag.
    bridge::command_access access = bridge::command_access::learner;
    // The desktop's double-click time, where the shell has a desktop to ask.
    std::optional<int> double_click_ms;
};

// Answers a GET of the app origin: "/" is the page; the page carries the
// policy header and the tags of `facts`, and always goes out decompressed.
// The query is ignored. With `brotli` the stored bytes of any other file are
// the body, marked "Content-Encoding: br".
content::response respond_app_asset(std::span<const embedded_asset> assets,
                                    std::string_view path_and_query,
                                    asset_encoding encoding = asset_encoding::identity,
                                    const page_facts& facts = {});

} // namespace quillamo::shell
