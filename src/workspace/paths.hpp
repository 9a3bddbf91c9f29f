#pragma once

// Where the authoring workspace keeps its files, and the paths under the
// application-data folder. Builders touch no file and never fail; names
// that come from outside must pass check_plain_name first.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/app_handle.hpp"

namespace quillamo::workspace {

// Fails with `Tên không hợp lệ để làm tên file: "{name}"` unless `name` can
// stand as one file-name component (is_plain_name).
std::expected<void, std::string> check_plain_name(std::string_view name);

// The workspace of one run: the app folder (the source tree the program was
// built from, or the test seam's folder), its parent the workspace root R,
// and R / "content" the content folder C.
class workspace_paths {
public:
    // `app_dir` must be absolute; a trailing separator is ignored.
    explicit workspace_paths(std::filesystem::path app_dir);

    const std::filesystem::path& app_dir() const { return m_app_dir; }
    std::filesystem::path project_root() const;
    std::filesystem::path content_dir() const;

    // Under C.
    std::filesystem::path lessons_dir() const;
    std::filesystem::path lesson_file_path(std::string_view lesson_id) const;
    std::filesystem::path lesson_image_path(std::string_view lesson_id, std::uint32_t step,
                                            std::uint32_t item,
                                            std::optional<std::uint32_t> pair) const;
    std::filesystem::path lesson_audio_path(std::string_view lesson_id, std::uint32_t step,
                                            std::uint32_t item) const;
    std::filesystem::path image_asset_path(std::string_view relative) const;
    std::filesystem::path audio_asset_path(std::string_view relative) const;
    std::filesystem::path money_image_path(std::int64_t denomination) const;
    // ".jpg" when `category` is exactly "background", else ".png".
    std::filesystem::path shop_image_path(std::string_view item_id,
                                          std::string_view category) const;
    std::filesystem::path encouragement_image_path(std::string_view name) const;
    std::filesystem::path sfx_path(std::string_view kind, std::string_view ext) const;
    std::filesystem::path mascot_png_path() const;
    std::filesystem::path mascot_jpg_path() const;
    std::filesystem::path tips_file_path() const;
    std::filesystem::path svg_library_path() const;
    std::filesystem::path shop_file_path() const;
    std::filesystem::path stories_file_path() const;
    std::filesystem::path dev_app_config_path() const;

    // Under R.
    std::filesystem::path staging_app_config_path() const;
    std::filesystem::path releases_dir() const;

private:
    std::filesystem::path m_app_dir;
};

// A / "user-content" / "avatar" / "{profileId}.{ext}", both unchanged.
// Creates A / "user-content" with every missing parent (not "avatar").
// Fails with the resolver's error text or the system's error text.
std::expected<std::filesystem::path, std::string>
avatar_path(const app_handle& app, std::string_view profile_id, std::string_view ext);

} // namespace quillamo::workspace
