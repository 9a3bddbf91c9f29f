#pragma once

// Test support: writing fixture files.

#include <filesystem>
#include <fstream>
#include <string_view>

namespace quillamo::testing {

// Writes `text` at `path`, creating its folders.
inline void put(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace quillamo::testing
