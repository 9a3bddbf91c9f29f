#pragma once

// The command table as the page's typed commands are generated from it
// (`quillamo-invoke --describe`, web/scripts/generate-commands.mjs).

#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/command.hpp"

namespace quillamo::bridge {

// One object per row, in table order:
//   {"name", "access": "learner"|"authoring", "mode": "sync"|"task",
//    "params": [{"key", "type", "optional", "dialog"?: "open"|"save"}], "answer"}
nlohmann::ordered_json describe_commands(const std::vector<command_entry>& table);

} // namespace quillamo::bridge
