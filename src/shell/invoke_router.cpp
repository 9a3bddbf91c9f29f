/*
 * Splits invokes by the "plugin:" prefix and lends both sides the same grants, so a path granted
 * by a dialog counts for later dispatched commands.
 */
#include "shell/invoke_router.hpp"

#include "shell/plugin_commands.hpp"

namespace quillamo::shell {

invoke_router::invoke_router(shell& host, event_hub& events, const bridge::dispatcher& commands,
                             bridge::command_access access)
    : m_host(host), m_events(events), m_commands(commands), m_access(access)
{
}

void invoke_router::invoke(std::string name, bridge::payload args, bridge::reply answer)
{
    if (name.starts_with("plugin:")) {
        static const nlohmann::json no_args;
        // Arguments that are not JSON become null, in which a plugin command finds no members.
        const auto* json = std::get_if<nlohmann::json>(&args);
        run_plugin_command(m_host, m_events, m_grants, name, json != nullptr ? *json : no_args,
                           std::move(answer));
        return;
    }
    m_commands.dispatch(bridge::invocation{std::move(name), std::move(args), std::move(answer)},
                        m_access, &m_grants);
}

} // namespace quillamo::shell
