#pragma once

// The one way this program reads OpenSSL's error queue.

#include <string>
#include <string_view>

namespace quillamo {

// The description of the calling thread's latest OpenSSL error; the whole
// queue is then dropped. `fallback` when there is none.
std::string take_openssl_error(std::string_view fallback);

} // namespace quillamo
