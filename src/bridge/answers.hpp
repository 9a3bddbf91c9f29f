#pragma once

// Adapters from what a subsystem's function answers to a command's answer.

#include <expected>
#include <filesystem>
#include <string>

#include "bridge/command.hpp"

namespace quillamo::bridge {

// null, or the failure's message.
command_result null_answer(const std::expected<void, std::string>& done);

// SavedPath {path}, or the failure's message.
command_result saved_path_answer(const std::expected<std::filesystem::path, std::string>& saved);

} // namespace quillamo::bridge
