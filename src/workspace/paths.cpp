/*
 * Derives the workspace's file locations from a single stored folder and prepares the folder above
 * the avatars. The constructor normalises the app folder once; project_root takes its parent,
 * content_dir hangs from that, and the other builders join fixed names onto one of the two. They
 * work on path text alone, whereas avatar_path asks the app handle for its data folder and creates
 * directories. No builder calls check_plain_name, so the caller has to check outside names
 * beforehand.
 */
#include "workspace/paths.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/plain_name.hpp"
#include "base/quoted_text.hpp"

namespace quillamo::workspace {

namespace {

std::filesystem::path without_trailing_separator(std::filesystem::path path)
{
    path = path.lexically_normal();
    // A path such as "/w/app/" has an empty last component, and its parent_path is "/w/app".
    // Without this step project_root would return the app folder itself instead of "/w". The bare
    // root "/" has no relative part and stays as it is.
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

// Creates `folder` with every missing parent; the system's error text.
std::expected<void, std::string> create_folders(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The error_code overload reports failure without throwing. A folder that already exists
    // leaves ec clear and counts as success.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return {};
}

} // namespace

std::expected<void, std::string> check_plain_name(std::string_view name)
{
    if (!is_plain_name(name)) {
        // quoted_text makes control characters visible, so a name with a line break cannot split
        // the message.
        return std::unexpected(
            fmt::format("Tên không hợp lệ để làm tên file: \"{}\"", quoted_text(name)));
    }
    return {};
}

workspace_paths::workspace_paths(std::filesystem::path app_dir)
    : m_app_dir(without_trailing_separator(std::move(app_dir)))
{
}

std::filesystem::path workspace_paths::project_root() const
{
    // Purely lexical: a symbolic link in the path is not resolved.
    return m_app_dir.parent_path();
}

std::filesystem::path workspace_paths::content_dir() const
{
    return project_root() / "content";
}

std::filesystem::path workspace_paths::lessons_dir() const
{
    return content_dir() / "lessons";
}

std::filesystem::path workspace_paths::lesson_file_path(std::string_view lesson_id) const
{
    // The suffix is appended to the text rather than set with replace_extension, which would treat
    // the ".1" of "g2-1.1" as an extension and drop it.
    return lessons_dir() / fmt::format("{}.json", lesson_id);
}

std::filesystem::path workspace_paths::lesson_image_path(std::string_view lesson_id,
                                                         std::uint32_t step, std::uint32_t item,
                                                         std::optional<std::uint32_t> pair) const
{
    // Tests whether a pair is present, not its value: step 3, item 0 gives "3-0.jpg", and with
    // pair 0 it gives "3-0-0.jpg".
    const std::string name = pair ? fmt::format("{}-{}-{}.jpg", step, item, *pair)
                                  : fmt::format("{}-{}.jpg", step, item);
    return image_asset_path(lesson_id) / name;
}

std::filesystem::path workspace_paths::lesson_audio_path(std::string_view lesson_id,
                                                         std::uint32_t step,
                                                         std::uint32_t item) const
{
    return audio_asset_path(lesson_id) / fmt::format("{}-{}.opus", step, item);
}

std::filesystem::path workspace_paths::image_asset_path(std::string_view relative) const
{
    // The argument must be a relative path, because operator/ discards everything on its left when
    // the right side is absolute. The same holds for audio_asset_path.
    return content_dir() / "assets/images" / relative;
}

std::filesystem::path workspace_paths::audio_asset_path(std::string_view relative) const
{
    return content_dir() / "assets/audio" / relative;
}

std::filesystem::path workspace_paths::money_image_path(std::int64_t denomination) const
{
    // The number is printed as it is, sign included: -5 gives "-5.jpg".
    return content_dir() / "assets/money" / fmt::format("{}.jpg", denomination);
}

std::filesystem::path workspace_paths::shop_image_path(std::string_view item_id,
                                                       std::string_view category) const
{
    // The comparison is exact and case-sensitive, so "Background" gets "png".
    const std::string_view ext = category == "background" ? "jpg" : "png";
    return content_dir() / "assets/shop" / fmt::format("{}.{}", item_id, ext);
}

std::filesystem::path workspace_paths::encouragement_image_path(std::string_view name) const
{
    return content_dir() / "assets/encouragement" / fmt::format("{}.jpg", name);
}

std::filesystem::path workspace_paths::sfx_path(std::string_view kind, std::string_view ext) const
{
    // The extension is given without its dot and keeps its case: "WAV" ends in ".WAV".
    return content_dir() / "assets/sfx" / fmt::format("{}.{}", kind, ext);
}

std::filesystem::path workspace_paths::mascot_png_path() const
{
    return content_dir() / "assets/mascot/mascot.png";
}

std::filesystem::path workspace_paths::mascot_jpg_path() const
{
    return content_dir() / "assets/mascot/mascot.jpg";
}

std::filesystem::path workspace_paths::tips_file_path() const
{
    return content_dir() / "meo.json";
}

std::filesystem::path workspace_paths::svg_library_path() const
{
    return content_dir() / "svg-library.json";
}

std::filesystem::path workspace_paths::shop_file_path() const
{
    return content_dir() / "shop.json";
}

std::filesystem::path workspace_paths::stories_file_path() const
{
    return content_dir() / "stories.json";
}

std::filesystem::path workspace_paths::dev_app_config_path() const
{
    return content_dir() / "app-config.json";
}

std::filesystem::path workspace_paths::staging_app_config_path() const
{
    // Shares its file name with the development config but lies outside the content folder, so the
    // two do not overwrite each other.
    return project_root() / ".release-staging" / "app-config.json";
}

std::filesystem::path workspace_paths::releases_dir() const
{
    return project_root() / "releases";
}

std::expected<std::filesystem::path, std::string>
avatar_path(const app_handle& app, std::string_view profile_id, std::string_view ext)
{
    auto data = app.app_data_dir();
    if (!data) {
        return std::unexpected(data.error());
    }
    const auto user_content = *data / "user-content";
    // Must come before create_folders, which would otherwise make the data folder itself as a
    // missing parent and bypass create_data_folder.
    if (auto made = create_data_folder(*data); !made) {
        return std::unexpected(made.error());
    }
    if (auto made = create_folders(user_content); !made) {
        return std::unexpected(made.error());
    }
    // The "avatar" folder may not exist yet; whoever writes to this path has to create it.
    return user_content / "avatar" / fmt::format("{}.{}", profile_id, ext);
}

} // namespace quillamo::workspace
