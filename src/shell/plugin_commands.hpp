#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/path_grants.hpp"
#include "bridge/reply.hpp"
#include "shell/event_hub.hpp"
#include "shell/shell.hpp"

namespace quillamo::shell {

// "plugin:dialog|open", "plugin:dialog|save", "plugin:opener|open_url",
// "plugin:event|listen", "plugin:event|unlisten".
bool is_plugin_command(std::string_view name);

// Only "mailto:", "tel:", "http://" and "https://" links may be opened.
bool is_openable_url(std::string_view url);

// Runs one plugin command on the main thread and answers it exactly once.
// The paths a dialog answers are recorded in `grants`.
void run_plugin_command(shell& host, event_hub& events, bridge::path_grants& grants,
                        std::string_view name, const nlohmann::json& args, bridge::reply answer);

} // namespace quillamo::shell
