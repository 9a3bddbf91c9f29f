#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quillamo {

// Writes `bytes` to a temporary file beside `target`, flushes it and renames
// it over `target` with permissions `mode`, so readers see either the old or
// the new content. The folder must exist. Fails with the system's error text.
std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes,
                                              unsigned mode = 0644);
std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::string_view text, unsigned mode = 0644);

// Opens a fresh temporary file beside `target` ("<name>.tmp-XXXXXX") and
// returns its path; the caller fills it and renames it into place.
std::expected<std::filesystem::path, std::string>
make_temp_beside(const std::filesystem::path& target);

} // namespace quillamo
