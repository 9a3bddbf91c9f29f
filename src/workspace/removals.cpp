/*
 * Deletes lesson media, money pictures, shop pictures and content files, turning each failure into
 * a message for the user. The asset functions check any id they are given, build the path from the
 * workspace paths and treat a missing target as done, so a call that failed halfway can be
 * repeated. Folders go through a retry loop whose pause is supplied by the caller. Deleting by a
 * free path works differently: the path is resolved first and must lie under the content folder.
 */
#include "workspace/removals.hpp"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/file_name.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {

namespace {

// Counts the first try too, so there are at most four pauses, 600 ms of waiting in all.
constexpr int removal_attempts = 5;
constexpr std::chrono::milliseconds removal_pause{150};

// Removes the file when something is there; `message` makes the failure's
// message from the error text.
template <class Message>
std::expected<void, std::string> remove_if_there(const std::filesystem::path& path, Message message)
{
    // Without this test a missing file would come back from unlink as an error.
    if (!something_at(path)) {
        return {};
    }
    if (auto removed = remove_file(path); !removed) {
        return std::unexpected(message(removed.error()));
    }
    return {};
}

// "Không xoá được {path}: {error}".
std::expected<void, std::string> remove_named(const std::filesystem::path& path)
{
    return remove_if_there(path, [&path](const std::string& error) {
        return fmt::format("Không xoá được {}: {}", path.string(), error);
    });
}

} // namespace

// Has the signature of sleeper, so it can be passed as the wait of the folder removals.
void sleep_for(std::chrono::milliseconds wait)
{
    std::this_thread::sleep_for(wait);
}

// Reports a missing file as an error, unlike remove_if_there. For a symbolic link, unlink removes
// the link and not its target.
std::expected<void, std::string> remove_file(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) != 0) {
        // errno is read straight after the failed call, before another call can change it.
        return std::unexpected(errno_text(errno));
    }
    return {};
}

std::expected<void, std::string> remove_dir_with_retry(const std::filesystem::path& folder,
                                                       const sleeper& wait)
{
    std::error_code ec;
    // The loop has no condition of its own; it ends through the success return or the return on
    // the last attempt.
    for (int attempt = 1;; ++attempt) {
        // This overload reports through ec and counts a missing folder as success. What one
        // attempt has already removed stays removed, so the next continues with the remainder.
        std::filesystem::remove_all(folder, ec);
        if (!ec) {
            return {};
        }
        // Tested before the pause, so the final failure returns without a useless wait.
        if (attempt == removal_attempts) {
            return std::unexpected(error_text(ec));
        }
        wait(removal_pause);
    }
}

std::expected<void, std::string> delete_image_asset(const workspace_paths& paths,
                                                    std::string_view lesson_id, std::uint32_t step,
                                                    std::uint32_t item,
                                                    std::optional<std::uint32_t> pair)
{
    // The id becomes part of a path, so it is checked before the path is built.
    if (auto plain = check_plain_name(lesson_id); !plain) {
        return plain;
    }
    return remove_if_there(
        paths.lesson_image_path(lesson_id, step, item, pair),
        [](const std::string& error) { return fmt::format("Không xoá được ảnh: {}", error); });
}

std::expected<void, std::string> delete_audio_asset(const workspace_paths& paths,
                                                    std::string_view lesson_id, std::uint32_t step,
                                                    std::uint32_t item)
{
    if (auto plain = check_plain_name(lesson_id); !plain) {
        return plain;
    }
    return remove_if_there(
        paths.lesson_audio_path(lesson_id, step, item),
        [](const std::string& error) { return fmt::format("Không xoá được audio: {}", error); });
}

// Needs no name check, because an integer cannot bring a separator or ".." into the path.
std::expected<void, std::string> delete_money_image(const workspace_paths& paths,
                                                    std::int64_t denomination)
{
    return remove_if_there(paths.money_image_path(denomination), [](const std::string& error) {
        return fmt::format("Không xoá được ảnh tiền: {}", error);
    });
}

std::expected<void, std::string> delete_shop_item(const workspace_paths& paths,
                                                  std::string_view item_id)
{
    if (auto plain = check_plain_name(item_id); !plain) {
        return plain;
    }
    // Both categories are tried, as the id alone does not tell which picture exists. A failure on
    // the first leaves the second untouched.
    for (const std::string_view category : {"look", "background"}) {
        if (auto removed = remove_named(paths.shop_image_path(item_id, category)); !removed) {
            return removed;
        }
    }
    return {};
}

std::expected<void, std::string>
delete_lesson_media(const workspace_paths& paths, std::string_view lesson_id, const sleeper& wait)
{
    if (auto plain = check_plain_name(lesson_id); !plain) {
        return plain;
    }
    for (const auto& folder :
         {paths.image_asset_path(lesson_id), paths.audio_asset_path(lesson_id)}) {
        // A lesson may have only one of the two folders; the other is skipped.
        if (!something_at(folder)) {
            continue;
        }
        if (auto removed = remove_dir_with_retry(folder, wait); !removed) {
            return std::unexpected(
                fmt::format("Không xoá được {}: {}", folder.string(), removed.error()));
        }
    }
    return {};
}

std::expected<void, std::string>
delete_lesson_content(const workspace_paths& paths, std::string_view lesson_id, const sleeper& wait)
{
    // Media goes first, so if it cannot be removed the lesson file is still there. This call also
    // checks the id that the path below relies on.
    if (auto media = delete_lesson_media(paths, lesson_id, wait); !media) {
        return media;
    }
    return remove_named(paths.lesson_file_path(lesson_id));
}

std::expected<void, std::string> delete_content_file(const workspace_paths& paths,
                                                     const std::string& path)
{
    // System calls end a path at its first NUL, so the path acted on would differ from the one
    // given.
    if (holds_nul(path)) {
        return std::unexpected(errno_text(EINVAL));
    }
    std::error_code ec;
    // Resolves links and ".." to the real path. It fails when nothing is there, so here a missing
    // file is an error.
    const auto target = std::filesystem::canonical(path, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    // The folder is resolved too; if it were reached through a link, its unresolved path would not
    // match the target's.
    const auto content = std::filesystem::canonical(paths.content_dir(), ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    // Compares whole path components, not characters: with /w/content as the folder,
    // /w/content-old/a differs at the last component and is refused, while /w/content/a uses up
    // the folder's components and passes.
    const auto [inside, rest] = std::ranges::mismatch(content, target);
    if (inside != content.end()) {
        return std::unexpected(std::string("Đường dẫn không hợp lệ"));
    }
    return remove_file(target);
}

} // namespace quillamo::workspace
