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

namespace {

constexpr std::size_t indent_width = 2;

// Adds the pretty length of `value`, standing `depth` levels in, to `size`;
// stops adding once `size` is past `stop_above`.
void add_pretty_size(const nlohmann::json& value, std::size_t depth, std::size_t stop_above,
                     std::size_t& size)
{
    if (size > stop_above) {
        return;
    }
    if (!value.is_structured() || value.empty()) {
        size += tolerant_json_text(value).size();
        return;
    }
    // "{\n" … "\n" + indent + "}", each member on its line after the indent
    // of the level below, the lines joined by ",\n".
    const std::size_t inner = indent_width * (depth + 1);
    size += 2 + 1 + indent_width * depth + 1 + 2 * (value.size() - 1);
    for (auto member = value.begin(); member != value.end() && size <= stop_above; ++member) {
        size += inner;
        if (value.is_object()) {
            // The quoted key and ": ".
            size += tolerant_json_text(nlohmann::json(member.key())).size() + 2;
        }
        add_pretty_size(*member, depth + 1, stop_above, size);
    }
}

} // namespace

std::size_t pretty_json_size(const nlohmann::json& value, std::size_t stop_above)
{
    std::size_t size = 0;
    add_pretty_size(value, 0, stop_above, size);
    return size;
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
