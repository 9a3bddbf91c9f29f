#pragma once

// BackendConfig: the back-end settings, seven strings in this order, and the
// strict reading rules shared by the settings file and the command argument.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/command.hpp"

namespace quillamo::workspace {

struct backend_config {
    std::string supabase_url;
    std::string supabase_service_key;
    std::string r2_account_id;
    std::string r2_access_key_id;
    std::string r2_secret_access_key;
    std::string r2_bucket;
    std::string r2_public_base_url;

    bool operator==(const backend_config&) const = default;
};

// The record as JSON, members in declared order under their camelCase names.
nlohmann::ordered_json to_json(const backend_config& config);

// The settings file's text: two-space indentation, no line feed at the end.
std::string settings_text(const backend_config& config);

// Reads one JSON value of `text` (only white space after it): an object with
// the seven strings (others skipped, none twice) or an array of exactly seven
// strings. The error names its kind, line and column, never the input's text.
std::expected<backend_config, std::string> parse_backend_config(std::string_view text);

// The same rules for an in-memory value (the command argument), without positions.
std::expected<backend_config, std::string> read_backend_config(const nlohmann::json& value);

} // namespace quillamo::workspace

template <> struct quillamo::bridge::record_reader<quillamo::workspace::backend_config> {
    static constexpr std::string_view name = "BackendConfig";
    static std::expected<quillamo::workspace::backend_config, std::string>
    read(const nlohmann::json& value)
    {
        return quillamo::workspace::read_backend_config(value);
    }
};
