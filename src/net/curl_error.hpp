#pragma once

// The one way this program describes a failed curl transfer.

#include <curl/curl.h>

#include <string>

namespace quillamo::net {

// The handle's error buffer (CURLOPT_ERRORBUFFER) when curl wrote one, else
// curl's text for `code`.
std::string curl_error_text(CURLcode code, const char* error_buffer);

} // namespace quillamo::net
