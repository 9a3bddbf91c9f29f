#pragma once

// The service-account key and its jwt-bearer grant: the signed assertion
// (RS256; iss, scope, aud = token_uri, iat, exp = iat + 3600) and the form
// POSTed to the key's token endpoint.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai/jwt.hpp"

namespace quillamo::ai {

// The members of the key that the grant uses. Holds a secret: never log it.
struct service_account_key {
    std::string private_key;                   // PEM
    std::string client_email;                  // the assertion's "iss"
    std::string token_uri;                     // where the grant goes; the assertion's "aud"
    std::optional<std::string> private_key_id; // the header's "kid"
};

// The key file's text read strictly (unknown members ignored, a member given
// twice refused). Fails with "Bad service account key: {}" naming the kind of
// fault with its line and column, never quoting the file.
std::expected<service_account_key, std::string> parse_service_account_key(std::string_view text);

// The one scope every token is asked for: the cloud-platform scope on the
// token service's API host.
inline constexpr std::string_view cloud_platform_scope =
    "https://www.googleapis.com/auth/cloud-platform";

inline constexpr std::int64_t assertion_lifetime_s = 3600;

// The signed assertion for `scope`, issued at `iat` (seconds since the epoch).
std::expected<std::string, std::string> build_assertion(const rsa_signing_key& signer,
                                                        const service_account_key& key,
                                                        std::string_view scope, std::int64_t iat);

// "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=…"
// (an assertion is base64url and dots, which need no escaping).
std::string jwt_bearer_form(std::string_view assertion);

} // namespace quillamo::ai
