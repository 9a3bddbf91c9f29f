#include "ai/answer_walk.hpp"

#include <fmt/format.h>

#include "ai/vertex_exchange.hpp"
#include "base/json_text.hpp"
#include "base/quoted_text.hpp"

namespace quillamo::ai {

namespace {

const nlohmann::json* member(const nlohmann::json* value, const char* name)
{
    if (value == nullptr || !value->is_object()) {
        return nullptr;
    }
    const auto it = value->find(name);
    return it == value->end() ? nullptr : &*it;
}

const nlohmann::json* first(const nlohmann::json* value)
{
    if (value == nullptr || !value->is_array() || value->empty()) {
        return nullptr;
    }
    return &value->front();
}

const nlohmann::json* parts_of(const nlohmann::json& answer)
{
    return member(member(first(member(&answer, "candidates")), "content"), "parts");
}

} // namespace

std::expected<std::string, std::string> first_part_text(const nlohmann::json& answer)
{
    const nlohmann::json* text = member(first(parts_of(answer)), "text");
    if (text == nullptr || !text->is_string()) {
        return std::unexpected(fmt::format("Không tìm thấy text trong phản hồi: {}",
                                           quoted_text(tolerant_json_text(answer))));
    }
    return text->get<std::string>();
}

std::expected<const nlohmann::json*, std::string> answer_parts(const nlohmann::json& answer)
{
    const nlohmann::json* parts = parts_of(answer);
    if (parts == nullptr || !parts->is_array()) {
        return std::unexpected(fmt::format("Không tìm thấy parts trong phản hồi: {}",
                                           quoted_text(tolerant_json_text(answer))));
    }
    return parts;
}

std::expected<std::string, std::string> first_inline_picture(const nlohmann::json& answer)
{
    auto parts = answer_parts(answer);
    if (!parts) {
        return std::unexpected(parts.error());
    }
    for (const auto& part : **parts) {
        const nlohmann::json* data = member(member(&part, "inlineData"), "data");
        if (data != nullptr && data->is_string()) {
            return data->get<std::string>();
        }
    }
    return std::unexpected(fmt::format("Không tìm thấy ảnh (inlineData) trong phản hồi: {}",
                                       quoted_text(tolerant_json_text(answer))));
}

} // namespace quillamo::ai
