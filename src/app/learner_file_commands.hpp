#pragma once

// The learner file commands: upload_avatar and write_binary_file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo {

// The extension a chosen picture is stored under: the text after the last "."
// of the file name, unchanged; "jpg" when the name has none (no "." apart from
// a leading one) or it is not valid UTF-8.
std::string avatar_extension(std::string_view src_path);

// At most this many bytes are taken as a profile picture.
inline constexpr std::uint64_t max_avatar_bytes = 16 * 1024 * 1024;

// Copies the chosen picture to the profile's picture path and answers that
// path. The source is opened without waiting and must be a regular file (a
// named pipe is refused before anything is created) of at most
// max_avatar_bytes that starts as a PNG, JPEG, WebP or GIF does; anything
// else is refused with a message and nothing is written. The copy goes to a
// temporary file in the avatar folder that is renamed into place; only then
// are the profile's pictures under the other usual extensions deleted, so a
// failed copy keeps the stored picture. The rename and the deletions hold an
// flock on the avatar folder, so two programs changing one profile's picture
// at once leave one of the two pictures.
std::expected<std::filesystem::path, std::string>
upload_avatar(const app_handle& app, const std::string& profile_id, const std::string& src_path);

// Decodes strict Base64 and writes the bytes to `path` (created or emptied;
// the folder must exist; a path that is not a regular file is refused
// without waiting on it).
std::expected<void, std::string> write_binary_file(const std::string& path,
                                                   std::string_view base64_data);

// The two learner rows upload_avatar and write_binary_file.
std::vector<bridge::command_entry> learner_file_commands(app_handle& app);

} // namespace quillamo
