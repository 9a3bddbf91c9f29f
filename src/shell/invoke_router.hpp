#pragma once

#include <string>

#include "bridge/dispatcher.hpp"
#include "shell/event_hub.hpp"
#include "shell/shell.hpp"

namespace quillamo::shell {

// Where every invoke of the page goes: plugin commands to the shell, every
// other name to the dispatcher with the access the program was started with.
// It keeps, for the run, the paths the page's dialogs answered: a command
// argument marked as dialog-chosen accepts only those.
class invoke_router {
public:
    invoke_router(shell& host, event_hub& events, const bridge::dispatcher& commands,
                  bridge::command_access access);

    // Call on the main thread; the reply may be answered later from any thread.
    void invoke(std::string name, bridge::payload args, bridge::reply answer);

private:
    shell& m_host;
    event_hub& m_events;
    const bridge::dispatcher& m_commands;
    bridge::command_access m_access;
    bridge::path_grants m_grants;
};

} // namespace quillamo::shell
