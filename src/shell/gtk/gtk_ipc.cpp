/*
 * Carries the page's commands to the router and the answers back to the page's promise. A message
 * is checked in turn for its page's origin, its type, its JSON and its shape, and the first check
 * that fails rejects the promise. Otherwise the reply travels with the command into the router,
 * and answering it later hops to the main thread before WebKit is touched.
 */
#include "shell/gtk/gtk_ipc.hpp"

#include <string>

#include "bridge/page_json.hpp"
#include "shell/gtk/gtk_main_thread.hpp"
#include "shell/handshake.hpp"

namespace quillamo::shell::gtk {

namespace {

// Both pointers are borrowed, so the view and the router must outlive the signal connection.
struct ipc_context {
    WebKitWebView* view;
    invoke_router* router;
};

// Answers the page's promise on the main thread, whichever thread replied.
bridge::reply make_reply(WebKitScriptMessageReply* pending, JSCContext* js)
{
    // The answer may come after the signal handler has returned, so both objects are held until it
    // is delivered.
    webkit_script_message_reply_ref(pending);
    g_object_ref(js);
    return bridge::reply([pending, js](bridge::reply::outcome result) {
        invoke_on_main([pending, js, result = std::move(result)] {
            if (result.ok) {
                JSCValue* value = jsc_value_new_string(js, result.text.c_str());
                webkit_script_message_reply_return_value(pending, value);
                g_object_unref(value);
            } else {
                webkit_script_message_reply_return_error_message(pending, result.text.c_str());
            }
            webkit_script_message_reply_unref(pending);
            g_object_unref(js);
        });
    });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* pending,
                    gpointer data)
{
    auto* ctx = static_cast<ipc_context*>(data);
    bridge::reply answer = make_reply(pending, jsc_value_get_context(value));
    const char* uri = webkit_web_view_get_uri(ctx->view);
    // The prefix ends in a slash, so a host that merely begins with "localhost" does not pass.
    if (uri == nullptr || !g_str_has_prefix(uri, app_origin_prefix)) {
        answer.reject("IPC is only open to the application's page");
        return TRUE;
    }
    if (!jsc_value_is_string(value)) {
        answer.reject("IPC messages are JSON text");
        return TRUE;
    }
    char* text = jsc_value_to_string(value);
    auto message = bridge::read_page_json(text);
    g_free(text);
    if (!message) {
        answer.reject(std::move(message.error()));
        return TRUE;
    }
    const auto cmd = message->find("cmd");
    // On JSON that is not an object, find gives end(), so cmd is read only once the earlier tests
    // have passed.
    if (!message->is_object() || cmd == message->end() || !cmd->is_string()) {
        answer.reject("IPC messages are {cmd, args}");
        return TRUE;
    }
    auto name = cmd->get<std::string>();
    // The arguments are moved out whole, never copied level by level.
    const auto given = message->find("args");
    // Without args the router gets {}, while an explicit null is passed on as null.
    nlohmann::json args = given != message->end() ? std::move(*given) : nlohmann::json::object();
    ctx->router->invoke(std::move(name), std::move(args), std::move(answer));
    return TRUE;
}

} // namespace

void connect_ipc(WebKitUserContentManager* manager, WebKitWebView* view, invoke_router& router)
{
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager, handshake::ipc_handler.data(), nullptr);
    // The handler's name is the signal's detail, which keeps other handlers' messages away from
    // on_message.
    const std::string signal =
        "script-message-with-reply-received::" + std::string(handshake::ipc_handler);
    g_signal_connect_data(
        manager, signal.c_str(), G_CALLBACK(on_message), new ipc_context{view, &router},
        [](gpointer data, GClosure*) { delete static_cast<ipc_context*>(data); }, GConnectFlags{});
}

} // namespace quillamo::shell::gtk
