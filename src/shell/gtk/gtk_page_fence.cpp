/*
 * Turns the completion of an asynchronous script into a fence: the returned function starts the
 * script, and its callback runs when the evaluation ends. The view is held only weakly, so a
 * waiting fence does not prolong its life.
 */
#include "shell/gtk/gtk_page_fence.hpp"

#include <memory>
#include <utility>

namespace quillamo::shell::gtk {

namespace {

constexpr const char* fence_world = "quillamo-fence";

void on_fence_ran(GObject* view, GAsyncResult* result, gpointer data)
{
    // Takes back the heap copy passed as user data, freeing it after the call.
    std::unique_ptr<std::function<void()>> passed(static_cast<std::function<void()>*>(data));
    GError* error = nullptr;
    if (JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
        g_object_unref(value);
    }
    g_clear_error(&error);
    (*passed)();
}

} // namespace

body_pacer::fence page_fence(WebKitWebView* view)
{
    // A GWeakRef must stay at one address, so copies of the fence share this one.
    std::shared_ptr<GWeakRef> weak(new GWeakRef, [](GWeakRef* ref) {
        g_weak_ref_clear(ref);
        delete ref;
    });
    g_weak_ref_init(weak.get(), view);
    return [weak](std::function<void()> passed) {
        // This yields a strong reference, which keeps the view alive while the script is started.
        auto* alive = static_cast<WebKitWebView*>(g_weak_ref_get(weak.get()));
        if (alive == nullptr) {
            return passed();
        }
        webkit_web_view_evaluate_javascript(alive, "0", -1, fence_world, nullptr, nullptr,
                                            on_fence_ran,
                                            new std::function<void()>(std::move(passed)));
        g_object_unref(alive);
    };
}

} // namespace quillamo::shell::gtk
