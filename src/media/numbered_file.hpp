#pragma once

// Files that are only ever added: each takes a name no other file holds.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::media {

// Writes `bytes` to the path `path_of` gives for the decimal name of the
// first number from `first` up whose file does not exist yet, and answers
// that path. The file is complete before it takes its name, and taking the
// name never replaces a file, even one that appeared meanwhile: a taken name
// moves on to the next number. The folder is created with its ancestors.
// Fails with the system's error text.
std::expected<std::filesystem::path, std::string>
write_new_numbered_file(const std::function<std::filesystem::path(std::string_view)>& path_of,
                        std::uint64_t first, std::span<const std::byte> bytes);

} // namespace quillamo::media
