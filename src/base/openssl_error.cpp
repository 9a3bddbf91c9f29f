/*
 * Turns the newest entry of OpenSSL's error queue into text, peeking at its code first because
 * clearing the queue discards it.
 */
#include "base/openssl_error.hpp"

#include <openssl/err.h>

#include <array>

namespace quillamo {

std::string take_openssl_error(std::string_view fallback)
{
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0) {
        return std::string(fallback);
    }
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

} // namespace quillamo
