#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/file_io.hpp"

namespace quillamo::content {

// A body sent from an open file as it is read, never whole in memory.
struct streamed_file {
    unique_fd fd;
    std::uint64_t size = 0;
};

// A transport-neutral answer to a content request (zeb or asset scheme);
// each shell turns it into its own response object.
struct response {
    int status = 404;
    std::string mime;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, the body is this file's content and `body` is empty. The
    // shell that sends it takes the descriptor.
    std::shared_ptr<streamed_file> file = nullptr;

    // The length of the body, wherever it lies.
    std::uint64_t body_size() const { return file ? file->size : body.size(); }
};

} // namespace quillamo::content
