#pragma once

// Taking content out of the workspace. Removing what is not there succeeds.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/paths.hpp"

namespace quillamo::workspace {

using sleeper = std::function<void(std::chrono::milliseconds)>;

// Sleeps on the calling thread.
void sleep_for(std::chrono::milliseconds wait);

// Removes the file at `path`, never a folder; the system's error text.
std::expected<void, std::string> remove_file(const std::filesystem::path& path);

// Removes the folder tree, up to five attempts 150 ms apart (through `wait`);
// the fifth failure's error text.
std::expected<void, std::string> remove_dir_with_retry(const std::filesystem::path& folder,
                                                       const sleeper& wait);

std::expected<void, std::string> delete_image_asset(const workspace_paths& paths,
                                                    std::string_view lesson_id, std::uint32_t step,
                                                    std::uint32_t item,
                                                    std::optional<std::uint32_t> pair);
std::expected<void, std::string> delete_audio_asset(const workspace_paths& paths,
                                                    std::string_view lesson_id, std::uint32_t step,
                                                    std::uint32_t item);
std::expected<void, std::string> delete_money_image(const workspace_paths& paths,
                                                    std::int64_t denomination);
// The shop item's ".png" (looks and pets), then its ".jpg" (backgrounds).
std::expected<void, std::string> delete_shop_item(const workspace_paths& paths,
                                                  std::string_view item_id);
// The lesson's picture folder, then its clip folder.
std::expected<void, std::string>
delete_lesson_media(const workspace_paths& paths, std::string_view lesson_id, const sleeper& wait);
// delete_lesson_media, then the lesson file.
std::expected<void, std::string> delete_lesson_content(const workspace_paths& paths,
                                                       std::string_view lesson_id,
                                                       const sleeper& wait);
// Removes one file whose real path lies inside the content folder.
std::expected<void, std::string> delete_content_file(const workspace_paths& paths,
                                                     const std::string& path);

} // namespace quillamo::workspace
