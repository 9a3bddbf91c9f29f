/*
 * Carries out the page's plugin commands by comparing the name with each known one, checking the
 * arguments and then calling the shell or the event hub. Bad arguments are rejected before either
 * is called. Dialogs are answered from the shell's callback, the other commands before
 * run_plugin_command() returns.
 */
#include "shell/plugin_commands.hpp"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

namespace quillamo::shell {

namespace {

// The branches of run_plugin_command() spell these names out again, so a new command has to be
// added in both places.
constexpr std::array plugin_names{"plugin:dialog|open", "plugin:dialog|save",
                                  "plugin:opener|open_url", "plugin:event|listen",
                                  "plugin:event|unlisten"};

// Null when `args` is not an object or lacks the key, so callers need one check for both.
const nlohmann::json* member(const nlohmann::json& args, const char* key)
{
    if (!args.is_object()) {
        return nullptr;
    }
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::string invalid(std::string_view name, std::string_view key)
{
    return fmt::format("invalid args `{}` for command `{}`", key, name);
}

void run_dialog(shell& host, bridge::path_grants& grants, dialog_kind kind,
                const nlohmann::json& args, bridge::reply answer)
{
    static const nlohmann::json no_options = nlohmann::json::object();
    const nlohmann::json* options = member(args, "options");
    const nlohmann::json& given =
        options != nullptr && options->is_object() ? *options : no_options;
    // Copies of the callback share this one reply.
    auto shared = std::make_shared<bridge::reply>(std::move(answer));
    // `grants` is held by reference and must outlive the dialog. The path is granted before the
    // reply is resolved, so a page that uses it at once finds it accepted.
    host.show_dialog(kind, given, [shared, &grants, kind](nlohmann::json chosen) {
        grants.grant(kind, chosen);
        shared->resolve(nlohmann::ordered_json(chosen));
    });
}

} // namespace

bool is_plugin_command(std::string_view name)
{
    for (std::string_view known : plugin_names) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

bool is_openable_url(std::string_view url)
{
    for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
        if (url.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void run_plugin_command(shell& host, event_hub& events, bridge::path_grants& grants,
                        std::string_view name, const nlohmann::json& args, bridge::reply answer)
{
    if (name == "plugin:dialog|open" || name == "plugin:dialog|save") {
        run_dialog(host, grants,
                   name == "plugin:dialog|open" ? dialog_kind::open : dialog_kind::save, args,
                   std::move(answer));
    } else if (name == "plugin:opener|open_url") {
        const nlohmann::json* url = member(args, "url");
        if (url == nullptr || !url->is_string()) {
            answer.reject(invalid(name, "url"));
        } else if (!is_openable_url(url->get<std::string>())) {
            answer.reject(fmt::format("Not allowed to open url {}", url->get<std::string>()));
        } else if (auto opened = host.open_url(url->get<std::string>()); !opened) {
            // The shell's own error text goes to the page unchanged.
            answer.reject(opened.error());
        } else {
            answer.resolve(nullptr);
        }
    } else if (name == "plugin:event|listen") {
        const nlohmann::json* event = member(args, "event");
        if (event == nullptr || !event->is_string()) {
            answer.reject(invalid(name, "event"));
        } else {
            answer.resolve(events.listen(event->get<std::string>()));
        }
    } else if (name == "plugin:event|unlisten") {
        const nlohmann::json* event = member(args, "event");
        const nlohmann::json* id = member(args, "eventId");
        if (event == nullptr || !event->is_string()) {
            // The event is checked before the id, so when both are missing the answer names the
            // event.
            answer.reject(invalid(name, "event"));
        } else if (id == nullptr || !id->is_number_unsigned()) {
            // Refuses negative and fractional numbers: the JSON parser stores only integers from
            // zero up as unsigned.
            answer.reject(invalid(name, "eventId"));
        } else {
            events.unlisten(event->get<std::string>(), id->get<std::uint32_t>());
            answer.resolve(nullptr);
        }
    } else {
        answer.reject(fmt::format("Command {} not found", name));
    }
}

} // namespace quillamo::shell
