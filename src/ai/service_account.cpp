#include "ai/service_account.hpp"

#include <nlohmann/json.hpp>

namespace quillamo::ai {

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
    const auto replace = nlohmann::json::error_handler_t::replace;
    return sign_jws_rs256(signer, header.dump(-1, ' ', false, replace),
                          claims.dump(-1, ' ', false, replace));
}

std::string jwt_bearer_form(std::string_view assertion)
{
    return "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=" +
           std::string(assertion);
}

} // namespace quillamo::ai
