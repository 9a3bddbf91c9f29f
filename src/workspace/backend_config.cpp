#include "workspace/backend_config.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

namespace quillamo::workspace {

namespace {

using member = std::pair<const char*, std::string backend_config::*>;

constexpr std::array<member, 7> members{{
    {"supabaseUrl", &backend_config::supabase_url},
    {"supabaseServiceKey", &backend_config::supabase_service_key},
    {"r2AccountId", &backend_config::r2_account_id},
    {"r2AccessKeyId", &backend_config::r2_access_key_id},
    {"r2SecretAccessKey", &backend_config::r2_secret_access_key},
    {"r2Bucket", &backend_config::r2_bucket},
    {"r2PublicBaseUrl", &backend_config::r2_public_base_url},
}};

} // namespace

nlohmann::ordered_json to_json(const backend_config& config)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, field] : members) {
        out[name] = config.*field;
    }
    return out;
}

std::expected<backend_config, std::string> read_backend_config(const nlohmann::json& value)
{
    if (!value.is_object()) {
        return std::unexpected(fmt::format("invalid type: {}, expected struct BackendConfig",
                                           bridge::detail::describe_json(value)));
    }
    backend_config config;
    for (const auto& [name, field] : members) {
        const auto found = value.find(name);
        if (found == value.end()) {
            return std::unexpected(fmt::format("missing field `{}`", name));
        }
        auto text = bridge::detail::read_string(*found);
        if (!text) {
            return std::unexpected(text.error());
        }
        config.*field = std::move(*text);
    }
    return config;
}

} // namespace quillamo::workspace
