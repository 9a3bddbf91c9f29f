#pragma once

// What is kept aside instead of being used or deleted: a damaged store, and
// any link where the store, its folders or its copies should be (a link
// there would send reads and writes outside the data home).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

// Renames `path` (a file, a folder or a link, which is not followed) to
// "<name>.damaged-<time stamp>" beside it; answers the new path.
std::expected<std::filesystem::path, std::string> put_aside(const std::filesystem::path& path,
                                                            std::int64_t now_ms);

// Puts the database and its "-wal" and "-shm" files, those present, aside.
std::expected<std::vector<std::filesystem::path>, std::string>
put_store_aside(const std::filesystem::path& database, std::int64_t now_ms);

// Whether `path` is a symbolic link.
bool is_link(const std::filesystem::path& path);

// The first link on the way from the data home (which may be one) to the
// store: one of the store's folders, or else one of its files; nothing
// when there is none.
std::optional<std::filesystem::path> first_link_to_store(const store_paths& paths);

} // namespace quillamo::learner_data
