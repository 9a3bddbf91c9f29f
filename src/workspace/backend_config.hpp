#pragma once

// BackendConfig: the back-end settings, seven strings in this order.

#include <expected>
#include <string>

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
};

// The record as JSON, members in declared order under their camelCase names.
nlohmann::ordered_json to_json(const backend_config& config);

// Reads the record from a JSON object; all seven members required strings,
// other members ignored. The error is the reason of the invalid-args message.
std::expected<backend_config, std::string> read_backend_config(const nlohmann::json& value);

} // namespace quillamo::workspace

template <> struct quillamo::bridge::record_reader<quillamo::workspace::backend_config> {
    static std::expected<quillamo::workspace::backend_config, std::string>
    read(const nlohmann::json& value)
    {
        return quillamo::workspace::read_backend_config(value);
    }
};
