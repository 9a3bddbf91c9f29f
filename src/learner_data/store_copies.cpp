/*
 * Turns a copy's sequence and moment into a file name and back, and lists the copies in a folder
 * newest first. The name is the only source of a copy's place and time: read_copies parses each
 * name with read_copy_name and looks at the file itself only to see that it is a regular one.
 * open_copies gets a descriptor from open_copies_folder and lists through it, so the names and
 * their checks come from one folder even if the path is swapped meanwhile. list_copies turns a
 * failure into an empty list, where open_copies reports it.
 */
#include "learner_data/store_copies.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/folder_aside.hpp"
#include "base/open_beneath.hpp"

namespace quillamo::learner_data {

namespace {

constexpr std::string_view name_prefix = "storage-";
constexpr std::string_view name_suffix = ".sqlite";
// A time stamp with every digit shown as 0.
constexpr std::string_view stamp_form = "0000-00-00T00-00-00.000Z";
constexpr unsigned copies_mode = 0700;
constexpr std::int64_t ms_per_second = 1000;

// Expects digits only, which stamp_time has checked by then: the result of from_chars is ignored,
// and text without a leading digit would give 0.
int number_at(std::string_view text, std::size_t at, std::size_t length)
{
    int value = 0;
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return value;
}

// The moment a time stamp stands for, when it has the form time_stamp gives.
std::optional<std::int64_t> stamp_time(std::string_view stamp)
{
    // Equal lengths keep the loop below within stamp_form and the fixed offsets after it within
    // the stamp.
    if (stamp.size() != stamp_form.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
        // A 0 in the form takes any digit, and any other character must match exactly:
        // "2026-12-14T12:00:00.007Z" fails at index 13, where the form has '-'.
        if (stamp_form[i] == '0' ? !digit : stamp[i] != stamp_form[i]) {
            return std::nullopt;
        }
    }
    std::tm utc{};
    // tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
    utc.tm_year = number_at(stamp, 0, 4) - 1900;
    utc.tm_mon = number_at(stamp, 5, 2) - 1;
    utc.tm_mday = number_at(stamp, 8, 2);
    utc.tm_hour = number_at(stamp, 11, 2);
    utc.tm_min = number_at(stamp, 14, 2);
    utc.tm_sec = number_at(stamp, 17, 2);
    // timegm reads the fields as UTC whatever the local zone. It carries fields out of range over
    // rather than failing (month 13 becomes January of the next year), so read_copy_name has to
    // compare the name again.
    const std::int64_t ms =
        static_cast<std::int64_t>(timegm(&utc)) * ms_per_second + number_at(stamp, 20, 3);
    return ms >= 0 ? std::optional(ms) : std::nullopt;
}

// The sequence decides before the time, so a clock that was set back does not reorder copies: 3
// comes before 2 even when its time is earlier. Time settles equal sequences, among them the
// copies with sequence 0, which come last.
bool newer(const store_copy& a, const store_copy& b)
{
    return a.sequence != b.sequence ? a.sequence > b.sequence : a.taken_at_ms > b.taken_at_ms;
}

} // namespace

std::string time_stamp(std::int64_t ms)
{
    // Whole seconds go to gmtime_r and the rest is printed as three digits: 1007 ms gives second 1
    // and ".007".
    const std::time_t seconds = ms / ms_per_second;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}-{:02}-{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       ms % ms_per_second);
}

std::string copy_name(std::int64_t sequence, std::int64_t taken_at_ms)
{
    if (sequence == 0) {
        return fmt::format("{}{}{}", name_prefix, time_stamp(taken_at_ms), name_suffix);
    }
    return fmt::format("{}{:06}-{}{}", name_prefix, sequence, time_stamp(taken_at_ms), name_suffix);
}

std::optional<copy_label> read_copy_name(std::string_view name)
{
    // The length check keeps the subtractions below from wrapping around: the shortest name is 8 +
    // 24 + 7 = 39 characters.
    if (!name.starts_with(name_prefix) || !name.ends_with(name_suffix) ||
        name.size() < name_prefix.size() + stamp_form.size() + name_suffix.size()) {
        return std::nullopt;
    }
    const std::string_view body =
        name.substr(name_prefix.size(), name.size() - name_prefix.size() - name_suffix.size());
    // Cut from the end, because the stamp has a fixed length while the sequence may have six
    // digits or more.
    const std::string_view stamp = body.substr(body.size() - stamp_form.size());
    copy_label label;
    if (body.size() > stamp.size()) {
        // The character between sequence and stamp is dropped unseen here; the comparison with
        // copy_name below makes sure it is a '-'.
        const std::string_view sequence = body.substr(0, body.size() - stamp.size() - 1);
        const auto [end, error] =
            std::from_chars(sequence.data(), sequence.data() + sequence.size(), label.sequence);
        // The number must fill the whole part, so "42x" is refused, and so is one too large for
        // int64. Zero is refused because copy_name writes sequence 0 without a number.
        if (error != std::errc{} || end != sequence.data() + sequence.size() ||
            label.sequence <= 0 || label.sequence > largest_copy_sequence) {
            return std::nullopt;
        }
    }
    const auto taken = stamp_time(stamp);
    // The name must be the one copy_name gives: a date that does not exist
    // (month 13) or an unusual spelling of the number comes back otherwise.
    if (!taken || copy_name(label.sequence, *taken) != name) {
        return std::nullopt;
    }
    label.taken_at_ms = *taken;
    return label;
}

// Packs the date into one number: 15 December 2026 gives (126 * 100 + 11) * 100 + 15 = 1261115.
// Such numbers are equal for one day and ordered like the dates, but their difference is not a
// count of days.
std::int64_t local_day_of(std::int64_t ms)
{
    const std::time_t seconds = ms / ms_per_second;
    std::tm local{};
    localtime_r(&seconds, &local);
    return (static_cast<std::int64_t>(local.tm_year) * 100 + local.tm_mon) * 100 + local.tm_mday;
}

std::expected<unique_fd, std::string> open_copies_folder(const store_paths& paths, bool make)
{
    if (make) {
        // The data home has to exist before it can be opened below and the copies folder made in
        // it.
        if (auto made = create_data_folder(paths.home); !made) {
            return std::unexpected(made.error());
        }
    }
    const auto home = open_folder_beneath(paths.home, {});
    if (!home) {
        return std::unexpected(
            fmt::format("{}: {}", paths.home.string(), errno_text(home.error())));
    }
    auto folder = make ? make_folder_beneath(home->get(), paths.copies.filename(), copies_mode)
                       : open_beneath(home->get(), paths.copies.filename(), O_RDONLY | O_DIRECTORY);
    if (!folder) {
        return std::unexpected(
            fmt::format("{}: {}", paths.copies.string(), errno_text(folder.error())));
    }
    return std::move(*folder);
}

std::expected<std::vector<store_copy>, std::string>
read_copies(int folder, const std::filesystem::path& folder_path)
{
    const auto names = names_in_folder(folder);
    if (!names) {
        return std::unexpected(
            fmt::format("{}: {}", folder_path.string(), errno_text(names.error())));
    }
    std::vector<store_copy> copies;
    for (const auto& name : *names) {
        const auto label = read_copy_name(name);
        struct stat info {};
        if (!label) {
            continue;
        }
        // A link is examined itself rather than its target, so it is not a regular file and is
        // left out below.
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // One gone since it was listed is no copy; any other failure leaves the listing
            // unknown.
            if (errno != ENOENT) {
                return std::unexpected(
                    fmt::format("{}: {}", folder_path.string(), errno_text(errno)));
            }
        } else if (S_ISREG(info.st_mode)) {
            copies.push_back({folder_path / name, label->sequence, label->taken_at_ms,
                              local_day_of(label->taken_at_ms)});
        }
    }
    std::sort(copies.begin(), copies.end(), newer);
    return copies;
}

std::vector<store_copy> list_copies(const std::filesystem::path& folder)
{
    const auto opened = open_folder_beneath(folder.parent_path(), folder.filename());
    return opened ? read_copies(opened->get(), folder).value_or(std::vector<store_copy>{})
                  : std::vector<store_copy>{};
}

std::expected<copies_folder, std::string> open_copies(const store_paths& paths)
{
    auto folder = open_copies_folder(paths, false);
    // Tells a folder that is not there from one that cannot be opened. A link or a plain file at
    // the path counts as none; when lstat fails for another reason than a missing path, the error
    // of the opening is the one reported.
    if (!folder) {
        struct stat info {};
        const bool none =
            ::lstat(paths.copies.c_str(), &info) != 0 ? errno == ENOENT : !S_ISDIR(info.st_mode);
        if (none) {
            return copies_folder{};
        }
        return std::unexpected(folder.error());
    }
    auto copies = read_copies(folder->get(), paths.copies);
    if (!copies) {
        return std::unexpected(copies.error());
    }
    // The descriptor goes to the caller with the list, so later work can use the very folder that
    // was listed.
    return copies_folder{std::move(*folder), std::move(*copies)};
}

} // namespace quillamo::learner_data
