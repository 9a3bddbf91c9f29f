#pragma once

#include <string_view>

#include <webkit2/webkit2.h>

#include "shell/handshake.hpp"
#include "shell/invoke_router.hpp"

namespace quillamo::shell::gtk {

// The page and the prefix of its origin as the C APIs take them; they must
// spell the handshake's origin.
inline constexpr const char* app_page_uri = "app://localhost/release.html";
inline constexpr const char* app_origin_prefix = "app://localhost/";
static_assert(std::string_view(app_origin_prefix).starts_with(handshake::desktop_origin));
static_assert(std::string_view(app_origin_prefix).substr(handshake::desktop_origin.size()) == "/");
static_assert(std::string_view(app_page_uri).starts_with(app_origin_prefix));

// The page's command channel: the script message handler "ipc", whose
// postMessage(JSON text of {cmd, args}) promise resolves with the answer's
// JSON text or rejects with the message. Only the app origin may use it.
void connect_ipc(WebKitUserContentManager* manager, WebKitWebView* view, invoke_router& router);

} // namespace quillamo::shell::gtk
