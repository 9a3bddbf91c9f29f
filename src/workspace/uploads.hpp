#pragma once

// Pictures and sounds chosen by the author, stored in the workspace. A failed
// upload writes nothing: the source is read and converted before the target
// is replaced (through a temporary file).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/paths.hpp"

namespace quillamo::workspace {

// The banknote denominations that have pictures.
bool is_money_denomination(std::int64_t denomination);

// The picture at `src_path` as the item's 1024 x 1024 JPEG (quality 75).
std::expected<std::filesystem::path, std::string>
upload_image_asset(const workspace_paths& paths, std::string_view lesson_id, std::uint32_t step,
                   std::uint32_t item, std::optional<std::uint32_t> pair,
                   const std::string& src_path);

// The picture at `src_path` as the banknote's 1000 x 500 JPEG (quality 75).
std::expected<std::filesystem::path, std::string> upload_money_image(const workspace_paths& paths,
                                                                     std::int64_t denomination,
                                                                     const std::string& src_path);

// The sound at `src_path` as the sound effect `kind` ("correct", "wrong",
// "celebrate") under the source's extension (case kept; "mp3" without one);
// then the kind's files under the other usual extensions go.
std::expected<std::filesystem::path, std::string>
upload_sfx(const workspace_paths& paths, std::string_view kind, const std::string& src_path);

} // namespace quillamo::workspace
