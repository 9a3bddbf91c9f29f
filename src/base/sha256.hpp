#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace quillamo {

// The SHA-256 digest (FIPS 180-4) of `bytes` as 64 lower-case hexadecimal
// digits, first byte first.
std::string sha256_hex(std::span<const std::byte> bytes);
std::string sha256_hex(std::string_view bytes);

// The SHA-256 of a whole file, read with read_chunks (memory use does not
// grow with the file). Fails with the file system's error text.
std::expected<std::string, std::string> sha256_file_hex(const std::filesystem::path& path);

// A running SHA-256 computation (OpenSSL EVP).
class sha256_hasher {
public:
    sha256_hasher();
    ~sha256_hasher();
    sha256_hasher(const sha256_hasher&) = delete;
    sha256_hasher& operator=(const sha256_hasher&) = delete;

    void update(std::span<const std::byte> bytes);
    void update(std::string_view bytes);
    // The digest as 64 lower-case hexadecimal digits; the hasher is then spent.
    std::string finish_hex();

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace quillamo
