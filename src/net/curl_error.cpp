/*
 * Chooses the text that explains a failed transfer; `error_buffer` must not be null.
 */
#include "net/curl_error.hpp"

namespace quillamo::net {

std::string curl_error_text(CURLcode code, const char* error_buffer)
{
    return error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code);
}

} // namespace quillamo::net
