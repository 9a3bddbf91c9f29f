#pragma once

#include <string>
#include <vector>

#include "bridge/command.hpp"
#include "bridge/path_grants.hpp"
#include "bridge/reply.hpp"
#include "bridge/task_runner.hpp"

namespace quillamo::bridge {

// One call from the page (or the headless runner).
struct invocation {
    std::string name;
    payload args;
    reply answer;
};

class dispatcher {
public:
    dispatcher(std::vector<command_entry> commands, task_runner& tasks);

    // Answers the invocation exactly once: "Command {} not found" for a name
    // that is no command (whole, case-sensitive match); a refusal for an
    // authoring command when `allowed` is learner; when `grants` is given (a
    // call from the page), the refusal of a dialog-chosen argument that no
    // dialog answered (see path_grants); otherwise the command's
    // answer, before returning for sync commands, from its own task for task
    // commands. A throwing handler is answered with its message, never
    // propagated.
    void dispatch(invocation call, command_access allowed,
                  const path_grants* grants = nullptr) const;

private:
    std::vector<command_entry> m_commands;
    task_runner& m_tasks;
};

} // namespace quillamo::bridge
