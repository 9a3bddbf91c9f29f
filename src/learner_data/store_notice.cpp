/*
 * Makes a notice from what preparing the store did, keeps it in a file as JSON, and reads it back.
 * notice_for builds the notice and record_notice writes it; read_notice takes the file through
 * bounded_notice_text, parse_json_text and notice_of. Two kinds of fault stay apart on the way: a
 * passing one, where a call failed, and a file that is not a notice. Only the second lets
 * keep_aside_if_no_notice move the file.
 */
#include "learner_data/store_notice.hpp"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/atomic_write.hpp"
#include "base/bounded_file.hpp"
#include "base/error_text.hpp"
#include "base/json_text.hpp"
#include "base/open_beneath.hpp"
#include "learner_data/store_aside.hpp"
#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned notice_mode = 0600;

// The spellings must stay those notice_of compares with, or a notice written here would be refused
// when read.
std::string_view cause_name(notice_cause cause)
{
    return cause == notice_cause::missing ? "missing" : "damaged";
}

notice_read_error passing_error(int err)
{
    return {notice_fault::passing, errno_text(err)};
}

notice_read_error no_notice_error(std::string reason)
{
    return {notice_fault::not_a_notice, std::move(reason)};
}

// The file's text, at most notice_file_limit bytes of it; nothing when there
// is no file. A link is not followed. What the file is decides whether it is
// no notice; a failing call says nothing of the file, so its error is passing.
std::expected<std::optional<std::string>, notice_read_error>
bounded_notice_text(const std::filesystem::path& file)
{
    const auto folder = open_folder_beneath(file.parent_path(), {});
    if (!folder) {
        // A missing folder means there is no notice, just like a missing file; other failures
        // leave that open and are reported as passing.
        if (folder.error() == ENOENT) {
            return std::nullopt;
        }
        return std::unexpected(passing_error(folder.error()));
    }
    auto text = read_bounded_file(folder->get(), file.filename(), notice_file_limit);
    if (!text) {
        // Only a failed call is passing. The other faults of the bounded read concern the file
        // itself, so they mark it as no notice and it may be put aside.
        return std::unexpected(notice_read_error{text.error().kind == bounded_fault::failed
                                                     ? notice_fault::passing
                                                     : notice_fault::not_a_notice,
                                                 std::move(text.error().reason)});
    }
    return std::move(*text);
}

// The time as read: an unsigned one beyond int64 as the largest, never wrapped.
std::int64_t time_read(const nlohmann::json& value)
{
    // A plain conversion would turn a value such as 9223372036854775808 negative; here it becomes
    // 9223372036854775807.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value.get<std::int64_t>();
}

// Checks the shape before taking any value, so the conversions below meet only types they can
// convert. Keys it does not look for are ignored.
std::expected<store_notice, std::string> notice_of(const nlohmann::json& json)
{
    const auto not_a_notice = std::unexpected(std::string("not a notice"));
    if (!json.is_object()) {
        return not_a_notice;
    }
    const auto id = json.find("id");
    const auto cause = json.find("cause");
    const auto restored = json.find("restored_from_ms");
    const auto aside = json.find("kept_aside_in");
    // Both restored_from_ms and kept_aside_in must be present, though either may be null. A time
    // with a fraction, such as 1.5, is refused.
    if (id == json.end() || !id->is_string() || restored == json.end() ||
        !(restored->is_null() || restored->is_number_integer()) || aside == json.end() ||
        !(aside->is_null() || aside->is_string())) {
        return not_a_notice;
    }
    store_notice notice{id->get<std::string>(), notice_cause::damaged, std::nullopt, std::nullopt};
    // A notice without a cause counts as damaged. A cause that is present must be one of the two
    // words, so another word, a number or null is refused.
    if (cause != json.end()) {
        if (*cause == "missing") {
            notice.cause = notice_cause::missing;
        } else if (*cause != "damaged") {
            return not_a_notice;
        }
    }
    if (!restored->is_null()) {
        notice.restored_from_ms = time_read(*restored);
    }
    if (!aside->is_null()) {
        notice.kept_aside_in = aside->get<std::string>();
    }
    return notice;
}

} // namespace

// Absent values are written as null instead of leaving the key out, because notice_of refuses a
// notice that lacks either key.
nlohmann::ordered_json notice_json(const store_notice& notice)
{
    using json = nlohmann::ordered_json;
    json out = json::object();
    out["id"] = notice.id;
    out["cause"] = cause_name(notice.cause);
    out["restored_from_ms"] =
        notice.restored_from_ms ? json(*notice.restored_from_ms) : json(nullptr);
    out["kept_aside_in"] =
        notice.kept_aside_in ? json(notice.kept_aside_in->string()) : json(nullptr);
    return out;
}

// Damage is looked at first: a damaged store gives a damaged notice whether or not a copy was put
// back. A copy put back without damage means the store was missing, and with neither there is
// nothing to tell. The id is the time stamp of now_ms, which forget_notice later matches.
std::optional<store_notice> notice_for(const preparation& done, const store_paths& paths,
                                       std::int64_t now_ms)
{
    const auto restored_from =
        done.restored ? std::optional(done.restored->taken_at_ms) : std::nullopt;
    if (!done.damage.empty()) {
        // Names the folder of the first file kept aside, or the database's own folder when none
        // was.
        return store_notice{time_stamp(now_ms), notice_cause::damaged, restored_from,
                            done.kept_aside.empty() ? paths.database.parent_path()
                                                    : done.kept_aside.front().parent_path()};
    }
    if (done.restored) {
        return store_notice{time_stamp(now_ms), notice_cause::missing, restored_from, std::nullopt};
    }
    return std::nullopt;
}

// Three outcomes: a notice, an empty value when there is no file, or an error whose fault says
// whether the file or a call was to blame.
std::expected<std::optional<store_notice>, notice_read_error>
read_notice(const std::filesystem::path& file)
{
    auto text = bounded_notice_text(file);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (!*text) {
        return std::nullopt;
    }
    auto json = parse_json_text(**text);
    if (!json) {
        return std::unexpected(no_notice_error(json.error()));
    }
    auto notice = notice_of(*json);
    if (!notice) {
        return std::unexpected(no_notice_error(notice.error()));
    }
    return *notice;
}

// Any failure to read counts as nothing to tell; callers that need the reason use read_notice.
std::optional<store_notice> notice_to_tell(const std::filesystem::path& file)
{
    auto notice = read_notice(file);
    return notice ? *notice : std::nullopt;
}

std::expected<bool, std::string> keep_aside_if_no_notice(const std::filesystem::path& file,
                                                         std::int64_t now_ms)
{
    const auto notice = read_notice(file);
    // False covers a good notice, no file at all, and a passing failure, after which the file may
    // still prove to be a good notice.
    if (notice || notice.error().fault != notice_fault::not_a_notice) {
        return false;
    }
    // Kept rather than deleted.
    auto aside = put_aside(file, now_ms);
    if (!aside) {
        return std::unexpected(aside.error());
    }
    return true;
}

std::expected<void, std::string> record_notice(const std::filesystem::path& file,
                                               const store_notice& notice)
{
    return atomic_write(file, tolerant_json_text(notice_json(notice)), notice_mode);
}

std::expected<void, std::string> forget_notice(const std::filesystem::path& file,
                                               std::string_view id)
{
    const auto notice = read_notice(file);
    // Only the notice with this id is removed, so a newer one recorded in the meantime stays. No
    // file, an unreadable one or another id is no error.
    if (!notice || !*notice || (*notice)->id != id) {
        return {};
    }
    // A file that went away after it was read is already forgotten, so ENOENT counts as success.
    if (std::remove(file.c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(errno_text(errno));
    }
    return {};
}

} // namespace quillamo::learner_data
