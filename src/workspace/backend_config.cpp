/*
 * Turns the back-end settings into JSON and back through two parallel tables, one of member
 * pointers and one of JSON names. Both readers end in the local parse(), where json_struct drives
 * a config_sink that fills the record by field index. Writing walks the same tables, so a new
 * setting needs an entry at the same place in each.
 */
#include "workspace/backend_config.hpp"

#include <array>
#include <utility>

#include "base/json_struct.hpp"
#include "base/json_text.hpp"

namespace quillamo::workspace {

namespace {

using json_struct::field;
using json_struct::kind;
using json_struct::record_schema;

using config_member = std::string backend_config::*;

// Index i here and in `fields` must mean the same setting: 5 is r2_bucket and "r2Bucket". A swap
// would still compile, and store values under the wrong names.
constexpr std::array<config_member, 7> members{
    &backend_config::supabase_url,         &backend_config::supabase_service_key,
    &backend_config::r2_account_id,        &backend_config::r2_access_key_id,
    &backend_config::r2_secret_access_key, &backend_config::r2_bucket,
    &backend_config::r2_public_base_url,
};

constexpr std::array fields{
    field{"supabaseUrl", kind::string},       field{"supabaseServiceKey", kind::string},
    field{"r2AccountId", kind::string},       field{"r2AccessKeyId", kind::string},
    field{"r2SecretAccessKey", kind::string}, field{"r2Bucket", kind::string},
    field{"r2PublicBaseUrl", kind::string},
};
constexpr record_schema schema{"BackendConfig", fields};

class config_sink final : public json_struct::sink {
public:
    backend_config config;
    // The record is flat and holds strings only, so the other callbacks have nothing to keep.
    void begin_record(const record_schema&) override {}
    void end_record(const record_schema&) override {}
    void set_uint(const record_schema&, std::size_t, std::uint64_t) override {}
    void set_string(const record_schema&, std::size_t f, std::string&& value) override
    {
        config.*members.at(f) = std::move(value);
    }
    void map_key(std::string&&) override {}
};

std::expected<backend_config, std::string> parse(std::string_view text, bool with_position)
{
    config_sink sink;
    if (auto parsed = json_struct::parse(text, schema, sink,
                                         {.with_position = with_position, .redact = true});
        !parsed) {
        return std::unexpected(parsed.error());
    }
    // A member of a local is not moved implicitly; without the move the strings would be copied.
    return std::move(sink.config);
}

} // namespace

nlohmann::ordered_json to_json(const backend_config& config)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < members.size(); ++i) {
        out[std::string(fields[i].name)] = config.*members[i];
    }
    return out;
}

std::string settings_text(const backend_config& config)
{
    return tolerant_json_text(to_json(config), 2);
}

std::expected<backend_config, std::string> parse_backend_config(std::string_view text)
{
    return parse(text, true);
}

std::expected<backend_config, std::string> read_backend_config(const nlohmann::json& value)
{
    // Positions would point into text made here, which the caller has not seen, so they are left
    // out.
    return parse(tolerant_json_text(value), false);
}

} // namespace quillamo::workspace
