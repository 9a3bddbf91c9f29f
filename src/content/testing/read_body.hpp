#pragma once

// Test-only: an answer's whole body, wherever it lies.

#include <array>
#include <expected>
#include <string>

#include "content/response.hpp"

namespace quillamo::testing {

// The body, read through its stream when it has one; the stream's first
// error when it fails.
inline std::expected<std::string, std::string> read_body(const content::response& answer)
{
    if (!answer.stream) {
        return answer.body;
    }
    std::string text;
    std::array<char, 64 * 1024> piece{};
    for (;;) {
        auto got = answer.stream->read(piece);
        if (!got) {
            return std::unexpected(got.error());
        }
        if (*got == 0) {
            return text;
        }
        text.append(piece.data(), *got);
    }
}

} // namespace quillamo::testing
