#pragma once

// What the picture and speech commands share: the context a call runs in,
// the label's quoted prompt and the final write into the workspace.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/attempt_loop.hpp"
#include "ai/model_stats.hpp"
#include "ai/vertex_service.hpp"
#include "base/app_handle.hpp"
#include "workspace/paths.hpp"

namespace quillamo::media {

using clock_fn = std::function<std::chrono::system_clock::time_point()>;

// One call's surroundings. Tests freeze the clock and record the waits.
struct media_context {
    app_handle& app;
    ai::model_stats_store& stats;
    const ai::vertex_service& service;
    workspace::workspace_paths paths;
    ai::sleeper sleep = ai::thread_sleeper();
    clock_fn clock = std::chrono::system_clock::now;
};

// `text` shortened to 40 characters between straight double quotes, as the
// labels show prompts and texts.
std::string quoted_excerpt(std::string_view text);

// A command's answer: the path of the one file it wrote, or its message.
using saved_path = std::expected<std::filesystem::path, std::string>;

// Writes `bytes` as the whole file at `path` (folders created, the old file
// replaced atomically) and answers the path; the system's error text.
saved_path write_media_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

// A reference picture as read: its bytes, or none when the read failed
// (a missing or unreadable reference is never reported).
std::optional<std::vector<std::uint8_t>>
reference_from(const std::expected<std::string, std::string>& read);

} // namespace quillamo::media
