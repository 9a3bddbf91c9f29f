#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo::bridge {

// What the page sends (a shell's IPC message or a command's arguments), read
// by the shared strict reader before it is copied, dumped or handed to any
// command: nesting deeper than max_json_depth is refused here, in every shell.
// Fails with the message the page receives.
std::expected<nlohmann::json, std::string> read_page_json(std::string_view text);

} // namespace quillamo::bridge
