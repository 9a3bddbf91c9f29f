#pragma once

// Saving into the workspace, writing a chosen file, and asking what exists.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "workspace/paths.hpp"

namespace quillamo::workspace {

// The largest lesson file save_lesson writes: pretty-printing multiplies the
// size of deeply nested input, so a small request could write a huge file.
inline constexpr std::size_t max_lesson_file_bytes = 8 * 1024 * 1024;

// write_json_pretty of the lesson, unchecked, to lessons / "{lessonId}.json".
// Fails with the plain-name refusal, with lesson_too_large_message when the
// file would pass max_lesson_file_bytes (nothing is written), or with the
// writer's error text.
std::expected<void, std::string>
save_lesson(const workspace_paths& paths, std::string_view lesson_id, const nlohmann::json& lesson);

inline constexpr std::string_view lesson_too_large_message =
    "Bài học quá lớn: khi lưu, file sẽ dài hơn 8 MiB (8.388.608 byte) nên không được ghi.";

// Writes `content` at `path` as it is, in place (created, or emptied first);
// no folder is created. Fails with "Không ghi được {path}: {error}".
std::expected<void, std::string> write_text_file(const std::string& path, std::string_view content);

struct asset_check {
    bool has_image = false;
    bool has_audio = false;
};

// Whether the item's picture and narration clip exist; a lesson id that is
// not a plain name has neither.
asset_check check_asset(const workspace_paths& paths, std::string_view lesson_id,
                        std::uint32_t step, std::uint32_t item, std::optional<std::uint32_t> pair);

// Whether the banknote picture of any denomination exists.
bool check_money_image(const workspace_paths& paths, std::int64_t denomination);

} // namespace quillamo::workspace
