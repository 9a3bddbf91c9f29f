/*
 * Gives command tables short names for argument types, modes and access levels; they are plain
 * aliases and constants, so a row written with them equals one spelled out in full.
 */
#pragma once

// Shorthand for the subsystems' commands.cpp files that build table rows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command.hpp"

namespace quillamo::bridge::row_kit {

using bridge::answers;
using json = nlohmann::json;
using u8 = std::uint8_t;
using u32 = std::uint32_t;
using i64 = std::int64_t;
using opt_u32 = std::optional<std::uint32_t>;
using opt_u64 = std::optional<std::uint64_t>;
using opt_string = std::optional<std::string>;
using string_list = std::vector<std::string>;
using opt_string_list = std::optional<std::vector<std::string>>;

// Inline, so each constant is one object across all files that include this header.
inline constexpr auto sync = command_mode::sync;
inline constexpr auto task = command_mode::task;
inline constexpr auto learner = command_access::learner;
inline constexpr auto authoring = command_access::authoring;

} // namespace quillamo::bridge::row_kit
