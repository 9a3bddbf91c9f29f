#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace quillamo::content {

// A body produced piece by piece as the transport sends it, never whole in
// memory. Read from one thread at a time, front to back.
class body_stream {
public:
    virtual ~body_stream() = default;

    // The body's length, known before the first byte.
    virtual std::uint64_t size() const = 0;

    // Fills `out` (not empty) with the next bytes and answers how many; 0 once
    // all size() bytes are out. An error means the body cannot go on: the
    // transport then ends the answer as failed, never as complete.
    virtual std::expected<std::size_t, std::string> read(std::span<char> out) = 0;
};

// A transport-neutral answer to a content request (zeb or asset scheme);
// each shell turns it into its own response object.
struct response {
    int status = 404;
    std::string mime;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, the body comes from this stream and `body` is empty.
    std::shared_ptr<body_stream> stream = nullptr;
    // When set, the answer needs long work first (the first check of a long
    // pack entry) and every other field is unset: calling it does that work,
    // blocking, and gives the answer. A shell runs it apart from short
    // answers, so they never wait behind it. Once `stop` is asked the work
    // ends between pieces and answers 503, which the shell drops.
    std::function<response(std::stop_token stop)> long_work = nullptr;
    // With long work: requests whose long work has the same key share it.
    // A shell runs theirs one after another, so the first does the check and
    // the others find it done, without holding a thread meanwhile.
    std::string long_work_key = {};

    // The length of the body, wherever it lies.
    std::uint64_t body_size() const { return stream ? stream->size() : body.size(); }
};

} // namespace quillamo::content
