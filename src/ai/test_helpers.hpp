#pragma once

// Small helpers shared by the AI client's tests.

#include <expected>
#include <string>

namespace quillamo::testing {

// The failure's message, or "" when there is none.
template <class T> std::string error_of(const std::expected<T, std::string>& result)
{
    return result ? std::string() : result.error();
}

} // namespace quillamo::testing
