/*
 * Signs text with an RSA private key through OpenSSL and joins the result into a compact JWS. A
 * key is parsed and its type checked once in `from_pem`, then can sign repeatedly, since signing
 * leaves it unchanged and makes a fresh digest context per call. OpenSSL objects sit in owning
 * pointers, so early returns release them.
 */
#include "ai/jwt.hpp"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>

#include "base/base64.hpp"
#include "base/openssl_error.hpp"

namespace quillamo::ai {

namespace {

struct md_ctx_deleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct bio_deleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

} // namespace

std::string base64url_encode(std::span<const std::uint8_t> bytes)
{
    return base64_encode(bytes, base64url_unpadded);
}

std::string base64url_encode(std::string_view bytes)
{
    // Only reinterprets the characters as bytes; the explicit size keeps embedded zero bytes.
    return base64url_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Defined here because the header only forward-declares the key type and does not include OpenSSL.
void rsa_signing_key::key_deleter::operator()(evp_pkey_st* key) const
{
    EVP_PKEY_free(key);
}

std::expected<rsa_signing_key, std::string> rsa_signing_key::from_pem(std::string_view pem)
{
    // OpenSSL keeps a per-thread error queue; emptying it first keeps an older failure from being
    // reported as this one's.
    ERR_clear_error();
    // The BIO reads the caller's memory in place, so `pem` must stay valid until parsing is done.
    std::unique_ptr<BIO, bio_deleter> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return std::unexpected(take_openssl_error("out of memory"));
    }
    // No passphrase callback: an encrypted key is refused, never prompted for.
    EVP_PKEY* key = PEM_read_bio_PrivateKey(
        bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr);
    if (key == nullptr) {
        return std::unexpected(take_openssl_error("no private key in the PEM text"));
    }
    // Ownership is taken before the type check, so a refused key is freed on return.
    rsa_signing_key out(key);
    // The PEM reader also accepts other kinds, such as elliptic-curve keys, which cannot make an
    // RS256 signature.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        return std::unexpected(std::string("the private key is not an RSA key"));
    }
    return out;
}

std::expected<std::vector<std::uint8_t>, std::string>
rsa_signing_key::sign_sha256(std::string_view input) const
{
    ERR_clear_error();
    std::unique_ptr<EVP_MD_CTX, md_ctx_deleter> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr; // owned by ctx
    if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, m_key.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) {
        return std::unexpected(take_openssl_error("cannot start the signature"));
    }
    std::size_t size = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    // With a null buffer this call only reports the largest possible size; the second call writes
    // the signature and sets `size` to the length used, to which the vector is then trimmed.
    if (EVP_DigestSign(ctx.get(), nullptr, &size, data, input.size()) != 1) {
        return std::unexpected(take_openssl_error("cannot sign"));
    }
    std::vector<std::uint8_t> signature(size);
    if (EVP_DigestSign(ctx.get(), signature.data(), &size, data, input.size()) != 1) {
        return std::unexpected(take_openssl_error("cannot sign"));
    }
    signature.resize(size);
    return signature;
}

std::expected<std::string, std::string> sign_jws_rs256(const rsa_signing_key& key,
                                                       std::string_view header_json,
                                                       std::string_view claims_json)
{
    // The signature covers this encoded text, dot included, so the very same string is reused in
    // the result.
    std::string input = base64url_encode(header_json) + "." + base64url_encode(claims_json);
    auto signature = key.sign_sha256(input);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    return input + "." + base64url_encode(*signature);
}

} // namespace quillamo::ai
