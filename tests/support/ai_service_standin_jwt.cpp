/*
 * Checks a signed grant assertion against an RSA key and reports the first thing wrong with it.
 * from_pem reads the key and is the way to get a verifier; check then splits the text at its dots,
 * decodes the parts, verifies the signature and compares the claims with the audience and time it
 * is given. The decoded header and claims go into the verdict even when a later check fails, so a
 * caller can log what was sent.
 */
#include "ai_service_standin_jwt.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <optional>
#include <vector>

#include "base/base64.hpp"

namespace quillamo::test_support {

namespace {

// Unpadded base64url to bytes, through the strict standard decoder.
std::optional<std::vector<std::uint8_t>> from_base64url(std::string_view text)
{
    // Characters of the standard alphabet and padding are refused before the mapping could hide
    // them, so only the URL form gets through.
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        } else if (c == '+' || c == '/' || c == '=') {
            return std::nullopt;
        }
    }
    // Pads to a multiple of four for the decoder: a 256-byte signature is 342 characters, 342 % 4
    // is 2, so two "=" are added. The outer % 4 keeps a full length from getting four.
    standard.append((4 - standard.size() % 4) % 4, '=');
    auto bytes = base64_decode(standard);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(*bytes);
}

// Gives null both for bad base64url and for bad JSON, without throwing. Other JSON values pass
// through, so check still has to ask for an object.
nlohmann::json decode_part(std::string_view text)
{
    const auto bytes = from_base64url(text);
    if (!bytes) {
        return nullptr;
    }
    auto value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    return value.is_discarded() ? nlohmann::json(nullptr) : value;
}

// False for a number written with a fraction, such as 3600.0.
bool is_integer(const nlohmann::json& value)
{
    return value.is_number_integer();
}

} // namespace

std::expected<assertion_verifier, std::string> assertion_verifier::from_pem(std::string_view pem)
{
    // Each try opens its own BIO, because a failed read has already consumed the text. The BIO
    // only reads the caller's memory, which must stay valid during the call.
    auto read = [&](bool private_key) -> EVP_PKEY* {
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        if (bio == nullptr) {
            return nullptr;
        }
        EVP_PKEY* key = private_key ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                                    : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        return key;
    };
    EVP_PKEY* key = read(false);
    if (key == nullptr) {
        key = read(true);
    }
    // Other key types are refused here, since check sets RSA padding. EVP_PKEY_free accepts null,
    // so one branch serves both failures.
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        return std::unexpected(std::string("no RSA key in the PEM text"));
    }
    // The shared pointer takes over the key and frees it with the last copy of the verifier.
    return assertion_verifier(std::shared_ptr<evp_pkey_st>(key, EVP_PKEY_free));
}

assertion_verifier::verdict assertion_verifier::check(std::string_view assertion,
                                                      std::string_view audience,
                                                      std::int64_t now) const
{
    verdict out;
    const auto first = assertion.find('.');
    // Without a first dot the search is skipped, as npos + 1 would wrap to 0. In "aa.bbb.cc" the
    // dots are at 2 and 6, so the claims are the 3 characters from 3 on.
    const auto second = first == std::string_view::npos ? first : assertion.find('.', first + 1);
    if (second == std::string_view::npos ||
        assertion.find('.', second + 1) != std::string_view::npos) {
        out.problem = "the assertion is not three dot-separated parts";
        return out;
    }
    out.header = decode_part(assertion.substr(0, first));
    out.claims = decode_part(assertion.substr(first + 1, second - first - 1));
    const auto signature = from_base64url(assertion.substr(second + 1));
    if (!out.header.is_object() || !out.claims.is_object()) {
        out.problem = "the header or the claims are not a base64url JSON object";
        return out;
    }
    if (!signature) {
        out.problem = "the signature is not unpadded base64url";
        return out;
    }

    // The signature covers the encoded text with its first dot, not the decoded JSON: "aa.bbb" in
    // the example above.
    const std::string_view signed_part = assertion.substr(0, second);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pctx = nullptr;
    // The order matters: the init call creates pctx, and the padding must be set before verifying.
    // Each result is compared with 1 because OpenSSL may report errors as negative values, which
    // would count as true.
    const bool verified =
        ctx != nullptr &&
        EVP_DigestVerifyInit(ctx, &pctx, EVP_sha256(), nullptr, m_key.get()) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1 &&
        EVP_DigestVerify(ctx, signature->data(), signature->size(),
                         reinterpret_cast<const unsigned char*>(signed_part.data()),
                         signed_part.size()) == 1;
    // Frees pctx as well, which belongs to ctx; null is accepted.
    EVP_MD_CTX_free(ctx);

    const auto& claims = out.claims;
    // A missing key and a value that is not a string both read as empty, so they fail the
    // comparisons below without throwing.
    const auto text = [&](const nlohmann::json& object, const char* key) -> std::string {
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string scope = text(claims, "scope");
    // The first failure gives the problem text. The signature comes first, so a claim changed
    // after signing is reported as a bad signature.
    if (!verified) {
        out.problem = "bad signature";
    } else if (text(out.header, "alg") != "RS256") {
        out.problem = "alg is not RS256";
    } else if (text(out.header, "typ") != "JWT") {
        out.problem = "typ is not JWT";
    } else if (text(claims, "aud") != audience) {
        out.problem = "aud is not " + std::string(audience);
    } else if (!scope.ends_with("/auth/cloud-platform")) {
        out.problem = "scope does not end with /auth/cloud-platform";
    } else if (text(claims, "iss").empty()) {
        // Any issuer will do as long as it is not empty.
        out.problem = "iss is missing";
    } else if (!claims.contains("iat") || !is_integer(claims["iat"]) || !claims.contains("exp") ||
               !is_integer(claims["exp"])) {
        out.problem = "iat or exp is not an integer";
    } else if (claims["exp"].get<std::int64_t>() != claims["iat"].get<std::int64_t>() + 3600) {
        out.problem = "exp is not iat + 3600";
    } else if (const auto iat = claims["iat"].get<std::int64_t>();
               iat < now - 300 || iat > now + 300) {
        out.problem = "iat is more than 5 minutes away from now";
    } else {
        out.valid = true;
    }
    return out;
}

} // namespace quillamo::test_support
