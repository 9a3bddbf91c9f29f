#include "ai/project_id.hpp"

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "base/json_text.hpp"
#include "base/utf8.hpp"

namespace quillamo::ai {

std::expected<std::string, std::string> read_project_id(const std::filesystem::path& path)
{
    auto text = read_file(path);
    if (!text) {
        return std::unexpected(fmt::format("Không đọc được file: {}", text.error()));
    }
    if (!is_valid_utf8(*text)) {
        return std::unexpected(fmt::format("Không đọc được file: {}", invalid_utf8_text));
    }
    auto document = parse_json_redacted(*text);
    if (!document) {
        return std::unexpected(fmt::format("File không phải JSON hợp lệ: {}", document.error()));
    }
    if (document->is_object()) {
        if (const auto found = document->find("project_id");
            found != document->end() && found->is_string()) {
            return found->get<std::string>();
        }
    }
    return std::unexpected(std::string("File JSON không có trường project_id"));
}

} // namespace quillamo::ai
