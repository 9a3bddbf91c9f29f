#pragma once

// Small helpers the fuzz targets share.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace quillamo::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A broken property: abort, so that the fuzzer keeps the input.
inline void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// More brackets than the program's JSON readers let through (they refuse
// documents nested deeper than 512 levels before anything walks them).
inline bool too_many_openings(std::string_view text)
{
    return std::count(text.begin(), text.end(), '[') + std::count(text.begin(), text.end(), '{') >
           512;
}

} // namespace quillamo::fuzz
