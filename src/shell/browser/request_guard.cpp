/*
 * Decides from a request's host, origin and token whether it may be served, and builds the texts
 * that hand the tokens to the browser. The functions share no state: the caller keeps the tokens
 * from make_token and passes them in. A token travels out in the page URL, the cookie or the
 * page's meta tags, and comes back to be checked by token_matches.
 */
#include "shell/browser/request_guard.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "shell/app_assets.hpp"

namespace quillamo::shell::browser {

std::optional<site> site_of_host(std::string_view host, int port)
{
    static constexpr std::array<std::pair<std::string_view, site>, 4> hosts{{
        {handshake::app_host, site::app},
        {handshake::ipc_host, site::ipc},
        {handshake::zeb_host, site::zeb},
        {handshake::asset_host, site::asset},
    }};
    const std::string with_port = fmt::format(":{}", port);
    for (const auto& [name, which] : hosts) {
        // What follows the name must be exactly our port: with port 4000, "app.localhost:4000"
        // passes and "app.localhost:4001" does not. The comparison is case-sensitive.
        if (host == name || (host.starts_with(name) && host.substr(name.size()) == with_port)) {
            return which;
        }
    }
    return std::nullopt;
}

bool origin_allowed(std::optional<std::string_view> origin, bool required)
{
    // With no Origin the answer rests on `required` alone; one that is present must match in
    // either case.
    if (!origin) {
        return !required;
    }
    return *origin == app_origin;
}

std::string make_token()
{
    std::array<unsigned char, 24> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without random bytes the token is empty, which token_matches refuses for every request.
        return {};
    }
    std::string token;
    for (unsigned char b : bytes) {
        // Two digits per byte, zero-padded, so 24 bytes always give 48 characters.
        token += fmt::format("{:02x}", b);
    }
    return token;
}

bool token_matches(std::string_view given, std::string_view expected)
{
    // CRYPTO_memcmp reads the same length from both sides, so the sizes must be equal before it
    // runs.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

std::optional<std::string_view> asset_path_behind_token(std::string_view path,
                                                        std::string_view token)
{
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    // For "/t0k/%2Fa" the search from index 1 finds the slash at 4, so the token is the 3
    // characters from index 1 and the answer is "/%2Fa".
    const auto end = path.find('/', 1);
    if (end == std::string_view::npos || !token_matches(path.substr(1, end - 1), token)) {
        return std::nullopt;
    }
    return path.substr(end);
}

std::string page_url(std::string_view token)
{
    return fmt::format("{}/?token={}", app_origin, token);
}

std::string token_cookie_header(std::string_view token)
{
    return fmt::format("{}={}; Path=/; HttpOnly; SameSite=Strict", token_cookie, token);
}

std::string location_without_token(std::string_view path, const field_list& query)
{
    // "//host" and "/\host" would lead the browser to another host.
    while (path.starts_with('/') || path.starts_with('\\')) {
        path.remove_prefix(1);
    }
    std::string location = fmt::format("/{}", path);
    char separator = '?';
    for (const auto& [name, value] : query) {
        if (name == "token") {
            continue;
        }
        location += separator + name;
        if (!value.empty()) {
            location += '=' + value;
        }
        // Changes only after a field is written, so a skipped token leaves no stray '&': token=T,
        // a=1, b= gives "/?a=1&b".
        separator = '&';
    }
    return location;
}

std::string inject_into_page(std::string html, std::string_view token, std::string_view asset_token)
{
    const std::string head_tags =
        fmt::format("<meta name=\"{}\" content=\"{}\" /><meta name=\"{}\" content=\"{}\" />"
                    "<script src=\"{}\"></script>",
                    handshake::token_meta, token, handshake::asset_token_meta, asset_token,
                    handshake::link_click_script);
    return insert_into_head(std::move(html), head_tags);
}

} // namespace quillamo::shell::browser
