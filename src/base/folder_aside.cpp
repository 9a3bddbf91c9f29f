#include "base/folder_aside.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "base/error_text.hpp"
#include "base/open_beneath.hpp"

namespace quillamo {

namespace {

constexpr std::string_view folder_aside_infix = ".folder-";
// Deeper than any folder a person puts back; what lies below stays.
constexpr int deepest_removal = 32;

// Removes the entry `name` of the open folder `folder`, with all it holds
// when it is a folder; a link is removed as a link, never followed. True
// when it is gone.
bool remove_entry(int folder, const std::string& name, int depth)
{
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) {
        return true;
    }
    if (errno != EISDIR || depth == 0) {
        return false;
    }
    const auto inner = open_beneath(folder, name, O_RDONLY | O_DIRECTORY);
    if (!inner) {
        return false;
    }
    for (const auto& entry : names_in_folder(inner->get()).value_or(std::vector<std::string>{})) {
        remove_entry(inner->get(), entry, depth - 1);
    }
    return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// The number n of a name "<target>.folder-<n>" (n from 1, as written); none for any other name.
std::optional<std::int64_t> aside_number(std::string_view name, std::string_view target)
{
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(folder_aside_infix)) {
        return std::nullopt;
    }
    const auto digits = name.substr(target.size() + folder_aside_infix.size());
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.starts_with('0') ||
        number <= 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::expected<std::string, std::string> move_folder_aside(int folder, const std::string& target)
{
    const auto names = names_in_folder(folder);
    if (!names) {
        return std::unexpected(errno_text(names.error()));
    }
    std::vector<std::pair<std::int64_t, std::string>> asides;
    for (const auto& name : *names) {
        if (const auto number = aside_number(name, target)) {
            asides.emplace_back(*number, name);
        }
    }
    std::ranges::sort(asides, std::greater{});
    std::int64_t next = asides.empty() ? 1 : asides.front().first + 1;
    std::string aside;
    // Another name may be taken meanwhile: the next one then.
    for (int tries = 0; aside.empty(); ++tries, ++next) {
        std::string candidate = target + std::string(folder_aside_infix) + std::to_string(next);
        if (::renameat2(folder, target.c_str(), folder, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            aside = std::move(candidate);
        } else if (errno != EEXIST || tries == 2) {
            return std::unexpected(errno_text(errno));
        }
    }
    for (std::size_t i = most_folders_aside - 1; i < asides.size(); ++i) {
        remove_entry(folder, asides[i].second, deepest_removal);
    }
    return aside;
}

std::expected<std::vector<std::string>, int> names_in_folder(int folder)
{
    auto listed = open_beneath(folder, {}, O_RDONLY | O_DIRECTORY);
    if (!listed) {
        return std::unexpected(listed.error());
    }
    DIR* listing = ::fdopendir(listed->get());
    if (listing == nullptr) {
        return std::unexpected(errno);
    }
    listed->release();
    std::vector<std::string> names;
    int failure = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            failure = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    if (failure != 0) {
        return std::unexpected(failure);
    }
    return names;
}

} // namespace quillamo
