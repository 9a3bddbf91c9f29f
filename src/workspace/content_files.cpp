#include "workspace/content_files.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/file_name.hpp"
#include "base/plain_name.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {

std::expected<void, std::string>
save_lesson(const workspace_paths& paths, std::string_view lesson_id, const nlohmann::json& lesson)
{
    if (auto plain = check_plain_name(lesson_id); !plain) {
        return plain;
    }
    if (pretty_json_size(lesson, max_lesson_file_bytes) > max_lesson_file_bytes) {
        return std::unexpected(std::string(lesson_too_large_message));
    }
    return write_json_pretty(paths.lesson_file_path(lesson_id), lesson);
}

std::expected<void, std::string> write_text_file(const std::string& path, std::string_view content)
{
    auto failed = [&](const std::string& why) {
        return std::unexpected(fmt::format("Không ghi được {}: {}", path, why));
    };
    if (holds_nul(path)) {
        return failed(errno_text(EINVAL));
    }
    auto written =
        write_file_in_place(path, std::as_bytes(std::span(content.data(), content.size())));
    if (!written) {
        return failed(written.error());
    }
    return {};
}

asset_check check_asset(const workspace_paths& paths, std::string_view lesson_id,
                        std::uint32_t step, std::uint32_t item, std::optional<std::uint32_t> pair)
{
    if (!is_plain_name(lesson_id)) {
        return {};
    }
    return {something_at(paths.lesson_image_path(lesson_id, step, item, pair)),
            something_at(paths.lesson_audio_path(lesson_id, step, item))};
}

bool check_money_image(const workspace_paths& paths, std::int64_t denomination)
{
    return something_at(paths.money_image_path(denomination));
}

} // namespace quillamo::workspace
