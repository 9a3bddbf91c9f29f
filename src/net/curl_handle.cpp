/*
 * Sets up libcurl once and applies the options transfers have in common.
 */
#include "net/curl_handle.hpp"

#include <mutex>

namespace quillamo::net {

void curl_init_once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void set_transfer_basics(CURL* handle, const char* url, char* error_buffer)
{
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    // libcurl keeps this pointer rather than a copy, so the buffer must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
}

} // namespace quillamo::net
