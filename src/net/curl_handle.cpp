#include "net/curl_handle.hpp"

#include <mutex>

namespace quillamo::net {

void curl_init_once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace quillamo::net
