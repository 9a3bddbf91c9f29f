#pragma once

// RS256 JSON Web Signatures over OpenSSL (RSASSA-PKCS1-v1_5 with SHA-256),
// compact form with unpadded base64url parts.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct evp_pkey_st; // OpenSSL's EVP_PKEY

namespace quillamo::ai {

// Unpadded base64url of RFC 7515.
std::string base64url_encode(std::span<const std::uint8_t> bytes);
std::string base64url_encode(std::string_view bytes);

// An RSA private key read from PEM text. Error texts never quote the key.
class rsa_signing_key {
public:
    // PKCS#8 ("PRIVATE KEY") or PKCS#1 ("RSA PRIVATE KEY"), unencrypted.
    static std::expected<rsa_signing_key, std::string> from_pem(std::string_view pem);

    // The PKCS#1 v1.5 SHA-256 signature of `input`.
    std::expected<std::vector<std::uint8_t>, std::string> sign_sha256(std::string_view input) const;

private:
    struct key_deleter {
        void operator()(evp_pkey_st* key) const;
    };
    explicit rsa_signing_key(evp_pkey_st* key) : m_key(key) {}
    std::unique_ptr<evp_pkey_st, key_deleter> m_key;
};

// "B64(header).B64(claims).B64(signature)" for the two JSON texts as given.
std::expected<std::string, std::string> sign_jws_rs256(const rsa_signing_key& key,
                                                       std::string_view header_json,
                                                       std::string_view claims_json);

} // namespace quillamo::ai
