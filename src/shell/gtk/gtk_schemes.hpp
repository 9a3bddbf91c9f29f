#pragma once

#include <span>

#include <webkit2/webkit2.h>

#include "shell/app_assets.hpp"
#include "shell/responder.hpp"

namespace quillamo::shell::gtk {

// What the window's private schemes answer from.
struct scheme_routes {
    std::span<const embedded_asset> assets; // "app": the page's own origin
    responder zeb;                          // packs
    responder asset;                        // profile pictures
};

// Registers "app" (secure), "zeb" and "asset" (secure, CORS-enabled); asset
// answers allow the origin "app://localhost". `routes` must outlive the
// context. zeb and asset are answered on a worker thread and handed to WebKit
// on the main thread.
void register_schemes(WebKitWebContext* context, const scheme_routes& routes);

} // namespace quillamo::shell::gtk
