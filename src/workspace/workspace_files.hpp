#pragma once

// The two writers every saving command uses, and the mascot reader.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "workspace/paths.hpp"

namespace quillamo::workspace {

// Creates the parent folder with every missing ancestor, then writes `bytes`
// through a temporary file renamed over `path`, so the target holds either its
// old or its new content. Fails with the system's error text.
std::expected<void, std::string> write_file_with_dirs(const std::filesystem::path& path,
                                                      std::span<const std::byte> bytes);
std::expected<void, std::string> write_file_with_dirs(const std::filesystem::path& path,
                                                      std::string_view text);

// `value` indented by two spaces, object members in ascending byte order, no
// line feed at the end.
std::string pretty_json_text(const nlohmann::json& value);

// The length in bytes of pretty_json_text(value), found without writing it;
// once past `stop_above` the walk stops and answers some length above it.
std::size_t pretty_json_size(const nlohmann::json& value, std::size_t stop_above);

// write_file_with_dirs(path, pretty_json_text(value)).
std::expected<void, std::string> write_json_pretty(const std::filesystem::path& path,
                                                   const nlohmann::json& value);

// Whether something is at `path` (links followed); unreadable counts as nothing.
bool something_at(const std::filesystem::path& path);

// The bytes of C / "assets/mascot/mascot.png", else of C / "assets/mascot/mascot.jpg",
// else the second read's error text.
std::expected<std::string, std::string> read_mascot_image(const workspace_paths& paths);

} // namespace quillamo::workspace
