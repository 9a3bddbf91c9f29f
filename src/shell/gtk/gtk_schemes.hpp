#pragma once

#include <memory>
#include <optional>
#include <span>

#include <webkit2/webkit2.h>

#include "shell/app_assets.hpp"
#include "shell/body_pacer.hpp"
#include "shell/responder.hpp"
#include "shell/work_pool.hpp"

namespace quillamo::shell::gtk {

// What the window's private schemes answer from.
struct scheme_routes {
    std::span<const embedded_asset> assets; // "app": the page's own origin
    responder zeb;                          // packs
    responder asset;                        // profile pictures
    // With authoring access the page carries the mode tag.
    bridge::command_access access = bridge::command_access::learner;
};

// Answers the window's private schemes: "app" at once on the main thread,
// "zeb" and "asset" on a bounded pool of threads (their responders block on
// files and locks), each answer handed to WebKit on the main thread. Pack
// requests wait behind pictures, and the first checks of long entries run
// apart from short answers (post_pack_answer). Long bodies go to the page
// no faster than it takes them (body_pacer). Create, register and close on
// the main thread; `routes` must outlive it.
class scheme_handlers {
public:
    explicit scheme_handlers(const scheme_routes& routes);
    ~scheme_handlers();
    scheme_handlers(const scheme_handlers&) = delete;
    scheme_handlers& operator=(const scheme_handlers&) = delete;

    // Registers "app" (secure), "zeb" and "asset" (secure, CORS-enabled);
    // asset answers allow the origin "app://localhost". This object must
    // outlive the context.
    void register_on(WebKitWebContext* context);
    // Paces long bodies by what `view` has taken (body_pacer); until then
    // they go as fast as they are read.
    void pace_for(WebKitWebView* view);
    // Once the loop has ended (no request comes any more): the work under
    // way ends (a first check between two pieces of its entry) and its
    // threads are joined; the requests not yet answered are released, never
    // answered, and the reads waiting for the page go.
    void close();

private:
    static void on_app_request(WebKitURISchemeRequest* request, gpointer data);
    static void on_zeb_request(WebKitURISchemeRequest* request, gpointer data);
    static void on_asset_request(WebKitURISchemeRequest* request, gpointer data);

    const scheme_routes& m_routes;
    std::optional<work_pool> m_pool;
    // Shared with the body streams, which may outlive this object.
    std::shared_ptr<body_pacer> m_pacer;
};

} // namespace quillamo::shell::gtk
