/*
 * Cuts prompts down to the quoted form the labels use, hands finished bytes to the workspace
 * writer while passing its error text on, and turns a failed reference read into no reference at
 * all.
 */
#include "media/media_frame.hpp"

#include <fmt/format.h>

#include "ai/image_generation.hpp"
#include "base/quoted_text.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::media {

std::string quoted_excerpt(std::string_view text)
{
    return fmt::format("\"{}\"", quoted_text(ai::truncate_with_ellipsis(text, 40), text.size()));
}

saved_path write_media_file(const std::filesystem::path& path, std::span<const std::byte> bytes)
{
    if (auto written = workspace::write_file_with_dirs(path, bytes); !written) {
        return std::unexpected(std::move(written.error()));
    }
    return path;
}

std::optional<std::vector<std::uint8_t>>
reference_from(const std::expected<std::string, std::string>& read)
{
    // A file that was read but is empty still gives a vector, of no bytes.
    if (!read) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(read->begin(), read->end());
}

} // namespace quillamo::media
