#include "workspace/workspace_files.hpp"

#include <system_error>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/json_text.hpp"

namespace quillamo::workspace {

std::expected<void, std::string> write_file_with_dirs(const std::filesystem::path& path,
                                                      std::span<const std::byte> bytes)
{
    if (const auto parent = path.parent_path(); !parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            return std::unexpected(error_text(ec));
        }
    }
    return atomic_write(path, bytes);
}

std::expected<void, std::string> write_file_with_dirs(const std::filesystem::path& path,
                                                      std::string_view text)
{
    return write_file_with_dirs(path, std::as_bytes(std::span(text.data(), text.size())));
}

std::string pretty_json_text(const nlohmann::json& value)
{
    // nlohmann::json keeps object members in a std::map, whose std::string
    // keys compare as unsigned bytes.
    return tolerant_json_text(value, 2);
}

std::expected<void, std::string> write_json_pretty(const std::filesystem::path& path,
                                                   const nlohmann::json& value)
{
    return write_file_with_dirs(path, pretty_json_text(value));
}

bool something_at(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::expected<std::string, std::string> read_mascot_image(const workspace_paths& paths)
{
    if (auto png = read_file(paths.mascot_png_path())) {
        return png;
    }
    return read_file(paths.mascot_jpg_path());
}

} // namespace quillamo::workspace
