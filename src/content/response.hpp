#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillamo::content {

// A transport-neutral answer to a content request (zeb or asset scheme);
// each shell turns it into its own response object.
struct response {
    int status = 404;
    std::string mime;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

} // namespace quillamo::content
