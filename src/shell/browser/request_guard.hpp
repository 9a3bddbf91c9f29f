#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/browser/http_message.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell::browser {

// The virtual hosts of the transport, told apart by the Host header.
enum class site { app, ipc, zeb, asset };

inline constexpr std::string_view app_origin = handshake::browser_origin;

// "app.localhost", "ipc.localhost", ... with no port or with our own port.
std::optional<site> site_of_host(std::string_view host, int port);

// The Origin header a request may carry: none (plain loads) or the app's own.
// IPC requests must carry it.
bool origin_allowed(std::optional<std::string_view> origin, bool required);

// A fresh random token (hex) for one run.
std::string make_token();

// Constant-time comparison, so the token cannot be guessed byte by byte.
bool token_matches(std::string_view given, std::string_view expected);

// The page's documents go only to requests that carry the token: the URL
// printed at start carries it in the query and sets this cookie, which
// the browser then sends with every later request to the app host.
inline constexpr std::string_view token_cookie = handshake::token_cookie;

// The asset host's path carries a token as its first segment,
// "/T/<percent-encoded path>": the page reaches that host cross-site (an
// <img>, a fetch()), so no cookie of the app host goes with it. The token is
// one of its own, which grants nothing else: a picture's URL, wherever it is
// seen or kept, opens no command. Answers the rest, "/<percent-encoded
// path>", when that segment is `token`.
std::optional<std::string_view> asset_path_behind_token(std::string_view path,
                                                        std::string_view token);

// "http://app.localhost/?token=T"
std::string page_url(std::string_view token);

// The Set-Cookie value: HttpOnly (no script reads it), SameSite=Strict (no
// other site's page makes the browser send it).
std::string token_cookie_header(std::string_view token);

// Where the printed URL sends the browser once the cookie is set: the same
// path (always on this host) and query, without the token.
std::string location_without_token(std::string_view path, const field_list& query);

// The page as served from the app host: the run's token and the asset
// host's token as meta tags and the link-click script, placed at the end of
// <head>.
std::string inject_into_page(std::string html, std::string_view token,
                             std::string_view asset_token);

} // namespace quillamo::shell::browser
