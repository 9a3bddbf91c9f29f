#pragma once

// The stand-in's check of a jwt-bearer grant assertion (RS256), written
// independently of the client's signing code.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

struct evp_pkey_st;

namespace quillamo::test_support {

class assertion_verifier {
public:
    // A "PUBLIC KEY" PEM, or a private key whose public half is used.
    static std::expected<assertion_verifier, std::string> from_pem(std::string_view pem);

    struct verdict {
        bool valid = false;
        nlohmann::json header; // null when it does not decode
        nlohmann::json claims; // likewise
        std::string problem;   // what failed; empty when valid
    };

    // Signature, "alg" RS256, "typ" JWT, "aud" == `audience`, a scope ending in
    // "/auth/cloud-platform", exp == iat + 3600, |iat - now| <= 300 s.
    verdict check(std::string_view assertion, std::string_view audience, std::int64_t now) const;

private:
    explicit assertion_verifier(std::shared_ptr<evp_pkey_st> key) : m_key(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> m_key;
};

} // namespace quillamo::test_support
