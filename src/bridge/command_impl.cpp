/*
 * Holds the parts of argument reading that do not depend on the parameter's type, so they are
 * compiled once. lookup finds a value in the payload, the readers convert it or give a reason, and
 * invalid_args wraps that reason with the key and command.
 */
#include "bridge/command.hpp"

#include <fmt/format.h>

#include "base/json_text.hpp"

namespace quillamo::bridge::detail {

namespace {

} // namespace

// The wording ends up in the message the page receives, and command_test.cpp compares it exactly.
std::string describe_json(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return fmt::format("boolean `{}`", value.get<bool>() ? "true" : "false");
    // Both integer kinds read the same, so -1 and 4294967296 are each called an integer.
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_integer:
        return fmt::format("integer `{}`", tolerant_json_text(value));
    case nlohmann::json::value_t::number_float:
        return fmt::format("floating point `{}`", tolerant_json_text(value));
    // No backticks here: the JSON text brings its own quotes, as in string "3".
    case nlohmann::json::value_t::string:
        return fmt::format("string {}", tolerant_json_text(value));
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    case nlohmann::json::value_t::binary:
        return "byte array";
    case nlohmann::json::value_t::discarded:
        break;
    }
    return "unknown value";
}

// These names complete the "expected ..." part of read_integer's reasons.
template <> std::string_view type_name<std::uint8_t>()
{
    return "u8";
}
template <> std::string_view type_name<std::uint32_t>()
{
    return "u32";
}
template <> std::string_view type_name<std::uint64_t>()
{
    return "u64";
}
template <> std::string_view type_name<std::int64_t>()
{
    return "i64";
}

std::expected<std::string, std::string> read_string(const nlohmann::json& value)
{
    if (!value.is_string()) {
        return std::unexpected(
            fmt::format("invalid type: {}, expected a string", describe_json(value)));
    }
    return value.get<std::string>();
}

std::expected<std::vector<std::string>, std::string> read_string_list(const nlohmann::json& value)
{
    if (!value.is_array()) {
        return std::unexpected(
            fmt::format("invalid type: {}, expected a sequence", describe_json(value)));
    }
    std::vector<std::string> out;
    out.reserve(value.size());
    // The first bad item fails the whole list, and the reason does not give its position: ["a",1]
    // reports only integer `1`.
    for (const auto& item : value) {
        auto text = read_string(item);
        if (!text) {
            return std::unexpected(text.error());
        }
        out.push_back(std::move(*text));
    }
    return out;
}

std::expected<const nlohmann::json*, std::string>
lookup(const payload& args, std::string_view command, std::string_view key)
{
    // A bytes payload is an error, while a JSON payload that is not an object merely has no such
    // key and gives nullptr.
    const auto* json = std::get_if<nlohmann::json>(&args);
    if (json == nullptr) {
        return std::unexpected(fmt::format(
            "command {} expected a value for key {} but the IPC call used a bytes payload", command,
            key));
    }
    if (!json->is_object()) {
        return nullptr;
    }
    const auto found = json->find(key);
    if (found == json->end()) {
        return nullptr;
    }
    // Points into args, so it must not be used after the payload is gone.
    return &*found;
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason)
{
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

} // namespace quillamo::bridge::detail
