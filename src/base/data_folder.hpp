#pragma once

// The application-data folder holds the key file and the back-end settings,
// so whoever creates it first makes it private.

#include <expected>
#include <filesystem>
#include <string>

namespace quillamo {

// Creates `folder` with every missing parent; `folder` itself, when made
// here, is made 0700 from the start. An existing folder is left as it is.
// The system's error text.
std::expected<void, std::string> create_data_folder(const std::filesystem::path& folder);

// Narrows an existing `folder` that others may read, write or enter to 0700.
// Answers whether it did; a missing folder and every failure answer false.
bool narrow_data_folder(const std::filesystem::path& folder);

} // namespace quillamo
