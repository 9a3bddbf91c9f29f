#pragma once

// load_backend_config and save_backend_config: the settings file
// "backend_config.json" in the application-data folder, its two credentials
// sealed with the key of `keys`.

#include <expected>
#include <optional>
#include <string>

#include "base/app_handle.hpp"
#include "workspace/backend_config.hpp"
#include "workspace/key_store.hpp"

namespace quillamo::workspace {

// The stored settings with the credentials in plain text; nothing when there
// is no settings file. Unmarked credentials load as they are; sealed ones
// need the store's key ("Không mở được khoá bí mật: …").
std::expected<std::optional<backend_config>, std::string> load_backend_config(const app_handle& app,
                                                                              key_store& keys);

// Seals both credentials (making and storing a key on the first save) and
// replaces the file through a temporary file (0600). Writes nothing when the
// credentials cannot be sealed ("Không bảo vệ được khoá bí mật: …").
std::expected<void, std::string> save_backend_config(const app_handle& app,
                                                     const backend_config& config, key_store& keys);

} // namespace quillamo::workspace
