#include "ai/service_account.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "base/json_struct.hpp"
#include "base/json_text.hpp"

namespace quillamo::ai {

namespace {

using json_struct::kind;

constexpr std::array key_fields = {
    json_struct::field{"private_key", kind::string},
    json_struct::field{"client_email", kind::string},
    json_struct::field{"token_uri", kind::string},
    json_struct::field{"private_key_id", kind::optional_string},
};
constexpr json_struct::record_schema key_schema{"ServiceAccountKey", key_fields};

class key_sink final : public json_struct::sink {
public:
    service_account_key key;

    void begin_record(const json_struct::record_schema&) override {}
    void end_record(const json_struct::record_schema&) override {}
    void set_uint(const json_struct::record_schema&, std::size_t, std::uint64_t) override {}
    void map_key(std::string&&) override {}
    void set_string(const json_struct::record_schema&, std::size_t field,
                    std::string&& value) override
    {
        switch (field) {
        case 0:
            key.private_key = std::move(value);
            break;
        case 1:
            key.client_email = std::move(value);
            break;
        case 2:
            key.token_uri = std::move(value);
            break;
        default:
            key.private_key_id = std::move(value);
            break;
        }
    }
};

} // namespace

std::expected<service_account_key, std::string> parse_service_account_key(std::string_view text)
{
    key_sink sink;
    auto parsed =
        json_struct::parse(text, key_schema, sink, {.with_position = true, .redact = true});
    if (!parsed) {
        return std::unexpected("Bad service account key: " + parsed.error());
    }
    return std::move(sink.key);
}

std::expected<std::string, std::string> build_assertion(const rsa_signing_key& signer,
                                                        const service_account_key& key,
                                                        std::string_view scope, std::int64_t iat)
{
    nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    if (key.private_key_id) {
        header["kid"] = *key.private_key_id;
    }
    const nlohmann::json claims = {{"iss", key.client_email},
                                   {"scope", scope},
                                   {"aud", key.token_uri},
                                   {"iat", iat},
                                   {"exp", iat + assertion_lifetime_s}};
    return sign_jws_rs256(signer, tolerant_json_text(header), tolerant_json_text(claims));
}

std::string jwt_bearer_form(std::string_view assertion)
{
    return "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=" +
           std::string(assertion);
}

} // namespace quillamo::ai
