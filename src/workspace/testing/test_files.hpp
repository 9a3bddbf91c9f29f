#pragma once

// Test support: writing and reading fixture files.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/file_io.hpp"

namespace quillamo::testing {

// Writes `text` at `path`, creating its folders.
inline void put(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The text at `path`, or "<missing>".
inline std::string text_of(const std::filesystem::path& path)
{
    return read_file(path).value_or("<missing>");
}

} // namespace quillamo::testing
