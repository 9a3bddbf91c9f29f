#include "bridge/page_json.hpp"

#include <fmt/format.h>

#include "base/json_text.hpp"

namespace quillamo::bridge {

std::expected<nlohmann::json, std::string> read_page_json(std::string_view text)
{
    auto value = read_json(text);
    if (value) {
        return std::move(*value);
    }
    if (value.error().too_deep) {
        return std::unexpected(fmt::format(
            "Dữ liệu gửi kèm lệnh lồng nhau sâu quá {} cấp nên không được đọc", max_json_depth));
    }
    // The quote of the input is dropped: it can be as long as the input.
    return std::unexpected(fmt::format("Dữ liệu gửi kèm lệnh không phải JSON: {}",
                                       parser_message(value.error().message, true)));
}

} // namespace quillamo::bridge
