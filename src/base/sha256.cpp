/*
 * Computes SHA-256 through OpenSSL's EVP interface, in one call for bytes in memory or step by
 * step with the hasher for data that arrives in pieces. A file is fed to the hasher chunk by
 * chunk, and both ways end in the same hexadecimal writer. A hasher is used in order: construct,
 * update any number of times, finish once.
 */
#include "base/sha256.hpp"

#include "base/file_io.hpp"

#include <fcntl.h>

#include <openssl/evp.h>

#include <new>

namespace quillamo {

namespace {

// Writes two digits per byte, high half first, so leading zeros are kept: 0x0f becomes "0f".
std::string to_hex(const unsigned char* digest, unsigned int len)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(len) * 2, '0');
    for (unsigned int i = 0; i < len; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0x0f];
    }
    return out;
}

} // namespace

// Defined here so that the header needs no OpenSSL include. The context is a raw pointer, freed by
// the hasher's destructor.
struct sha256_hasher::impl {
    EVP_MD_CTX* ctx = nullptr;
};

sha256_hasher::sha256_hasher() : m_impl(std::make_unique<impl>())
{
    m_impl->ctx = EVP_MD_CTX_new();
    if (m_impl->ctx == nullptr || EVP_DigestInit_ex(m_impl->ctx, EVP_sha256(), nullptr) != 1) {
        throw std::bad_alloc();
    }
}

sha256_hasher::~sha256_hasher()
{
    if (m_impl && m_impl->ctx != nullptr) {
        EVP_MD_CTX_free(m_impl->ctx);
    }
}

void sha256_hasher::update(std::span<const std::byte> bytes)
{
    if (!bytes.empty()) {
        EVP_DigestUpdate(m_impl->ctx, bytes.data(), bytes.size());
    }
}

void sha256_hasher::update(std::string_view bytes)
{
    update(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::string sha256_hasher::finish_hex()
{
    // Sized for OpenSSL's largest digest; `len` receives the real length, 32 for SHA-256, which
    // gives 64 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(m_impl->ctx, digest, &len);
    return to_hex(digest, len);
}

std::string sha256_hex(std::span<const std::byte> bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The one-shot call manages its own context, so no hasher is needed.
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
    return to_hex(digest, len);
}

std::string sha256_hex(std::string_view bytes)
{
    return sha256_hex(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::expected<std::string, std::string> sha256_file_hex(const std::filesystem::path& path)
{
    auto file = open_regular_file(path, O_RDONLY);
    if (!file) {
        return std::unexpected(std::move(file.error()));
    }
    sha256_hasher hasher;
    // Each chunk is hashed before the callback returns, so none has to outlive its call.
    auto read = read_chunks(file->get(), [&hasher](std::span<const std::byte> bytes) {
        hasher.update(bytes);
        return std::expected<void, std::string>{};
    });
    // A failed read drops the partial digest, which would describe only the start of the file.
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return hasher.finish_hex();
}

} // namespace quillamo
