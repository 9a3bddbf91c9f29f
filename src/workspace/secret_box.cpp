/*
 * Encrypts a credential into one printable string and opens it again, using OpenSSL's AES-256-GCM.
 * Sealing lays out nonce, ciphertext and tag in one buffer, and opening cuts the decoded bytes at
 * the same offsets, so both must change together. The member name is authenticated but not stored,
 * so the same name must be given to open the value.
 */
#include "workspace/secret_box.hpp"

#include <memory>
#include <vector>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "base/base64.hpp"
#include "base/openssl_error.hpp"

namespace quillamo::workspace {

namespace {

// 12 bytes is OpenSSL's default nonce length for GCM, so neither direction sets a length.
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;

struct cipher_free {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using cipher_ctx = std::unique_ptr<EVP_CIPHER_CTX, cipher_free>;

const unsigned char* bytes_of(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

bool is_sealed(std::string_view value)
{
    return value.starts_with(sealed_marker);
}

std::optional<secret_key> make_secret_key()
{
    secret_key key{};
    // RAND_bytes returns 1 on success only; on anything else the zero-filled key is dropped.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return std::nullopt;
    }
    return key;
}

std::expected<std::string, std::string> seal(const secret_key& key, std::string_view member,
                                             std::string_view plain)
{
    // A 5-byte text needs 12 + 5 + 16 = 33 bytes: ciphertext from offset 12, tag from 17.
    std::vector<std::uint8_t> out(nonce_size + plain.size() + tag_size);
    const cipher_ctx ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int final_length = 0;
    // The order matters. The nonce is filled before the init reads it, the member goes in as
    // associated data (null output) before any text, and the tag exists only after the final step.
    // GCM does not pad, so the tag's offset follows from the plain size.
    if (!ctx || RAND_bytes(out.data(), static_cast<int>(nonce_size)) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes_of(member),
                          static_cast<int>(member.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + nonce_size, &length, bytes_of(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + nonce_size + length, &final_length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag_size),
                            out.data() + nonce_size + plain.size()) != 1) {
        return std::unexpected(take_openssl_error("OpenSSL failure"));
    }
    return std::string(sealed_marker) + base64_encode(out);
}

std::optional<std::string> open_sealed(const secret_key& key, std::string_view member,
                                       std::string_view sealed)
{
    if (!is_sealed(sealed)) {
        return std::nullopt;
    }
    auto raw = base64_decode(sealed.substr(sealed_marker.size()));
    // Keeps the subtraction below from wrapping. Exactly 28 bytes is valid and stands for an empty
    // text.
    if (!raw || raw->size() < nonce_size + tag_size) {
        return std::nullopt;
    }
    const std::size_t cipher_size = raw->size() - nonce_size - tag_size;
    std::string plain(cipher_size, '\0');
    auto* plain_bytes = reinterpret_cast<unsigned char*>(plain.data());
    const cipher_ctx ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int final_length = 0;
    // The tag is compared in the final step, so the decrypted bytes are not to be used until that
    // succeeds. A wrong key, a different member or a changed byte fails there.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), raw->data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes_of(member),
                          static_cast<int>(member.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain_bytes, &length, raw->data() + nonce_size,
                          static_cast<int>(cipher_size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag_size),
                            raw->data() + nonce_size + cipher_size) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain_bytes + length, &final_length) != 1) {
        // Failing to open is an ordinary answer here, so its entries are cleared from the thread's
        // error queue, where a later OpenSSL failure could pick them up.
        ERR_clear_error();
        return std::nullopt;
    }
    return plain;
}

} // namespace quillamo::workspace
