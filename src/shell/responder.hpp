#pragma once

#include <functional>
#include <string_view>

#include "content/response.hpp"

namespace quillamo::shell {

// A content scheme's answer to one request (zeb, asset); may block on files
// or locks, so shells call it off the main thread.
using responder =
    std::function<content::response(std::string_view method, std::string_view path_and_query)>;

} // namespace quillamo::shell
