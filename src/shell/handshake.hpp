#pragma once

// The names the shells and the page agree on to find each other. The page's
// copy is web/src/bridge/handshake.ts (handshake_test checks the two agree);
// docs/page-host-contract.md describes their use.

#include <string_view>

namespace quillamo::shell::handshake {

// The desktop shell: the page's origin, its script message handler for
// commands, and the DOM event that carries host events to the page.
inline constexpr std::string_view desktop_origin = "app://localhost";
inline constexpr std::string_view ipc_handler = "ipc";
inline constexpr std::string_view host_event = "quillamo-host-event";

// The browser transport: one virtual host per channel (Host header), the
// event stream's path on the IPC host, the cookie and meta tag carrying the
// run's token, and the meta tag carrying the token of the asset host alone.
inline constexpr std::string_view app_host = "app.localhost";
inline constexpr std::string_view ipc_host = "ipc.localhost";
inline constexpr std::string_view zeb_host = "zeb.localhost";
inline constexpr std::string_view asset_host = "asset.localhost";
inline constexpr std::string_view browser_origin = "http://app.localhost";
inline constexpr std::string_view events_path = "__events";
inline constexpr std::string_view token_cookie = "quillamo_token";
inline constexpr std::string_view token_meta = "quillamo-token";
inline constexpr std::string_view asset_token_meta = "quillamo-asset-token";

// Both shells: the meta tag naming the mode (present only in authoring mode)
// and the shell's own script placed into the page.
inline constexpr std::string_view mode_meta = "quillamo-mode";
inline constexpr std::string_view link_click_script = "/__quillamo/link-click.js";

// The desktop shell: the meta tag holding the desktop's double-click time in
// milliseconds, which a press that must not be the rest of a double-click
// waits out. A browser tells the page no such time.
inline constexpr std::string_view double_click_meta = "quillamo-double-click-ms";

} // namespace quillamo::shell::handshake
