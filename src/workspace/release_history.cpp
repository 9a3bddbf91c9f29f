/*
 * Keeps the list of past release builds in a JSON file and opens the folder of one version.
 * Reading streams the text through a schema-driven parser into a sink that fills the records.
 * Appending reads the whole list, puts the new record first and rewrites the file, moving a file
 * it cannot read out of the way beforehand. Loading for display treats the same unreadable file as
 * an empty history and leaves it untouched.
 */
#include "workspace/release_history.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <system_error>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/json_struct.hpp"
#include "base/plain_name.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_files.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {

namespace {

using json_struct::field;
using json_struct::kind;
using json_struct::record_schema;

// The values are positions in release_record_fields, so both lists must keep the same order:
// f_status is 3, and "status" is the fourth entry there.
enum record_field : std::size_t {
    f_version,
    f_timestamp_ms,
    f_note,
    f_status,
    f_artifact_paths,
    f_duration_ms,
    f_error,
};

constexpr std::array release_record_fields{
    field{"version", kind::string},
    field{"timestamp_ms", kind::u64},
    field{"note", kind::string},
    field{"status", kind::string},
    field{"artifact_paths", kind::string_list},
    field{"duration_ms", kind::u64},
    field{"error", kind::optional_string},
};
constexpr record_schema release_record_schema{"ReleaseRecord", release_record_fields};

// Collects the parser's events into records. begin_record adds an empty one and the setters fill
// the last, so a setter relies on a begin_record before it.
class history_sink final : public json_struct::sink {
public:
    std::vector<release_record> records;

    void begin_record(const record_schema&) override { records.emplace_back(); }
    void end_record(const record_schema&) override {}
    // The schema has just two u64 fields, so whatever is not the timestamp is the duration. A
    // third one would need a branch of its own.
    void set_uint(const record_schema&, std::size_t f, std::uint64_t value) override
    {
        (f == f_timestamp_ms ? records.back().timestamp_ms : records.back().duration_ms) = value;
    }
    void set_string(const record_schema&, std::size_t f, std::string&& value) override
    {
        release_record& r = records.back();
        switch (f) {
        case f_version:
            r.version = std::move(value);
            break;
        case f_note:
            r.note = std::move(value);
            break;
        case f_status:
            r.status = std::move(value);
            break;
        // "error" is the one string field without a case above; a new string field without a case
        // would end up in it.
        default:
            r.error = std::move(value);
            break;
        }
    }
    void map_key(std::string&&) override {}
    // "error" is the only field declared optional, so the field index need not be looked at.
    void set_null(const record_schema&, std::size_t) override { records.back().error.reset(); }
    void set_string_list(const record_schema&, std::size_t,
                         std::vector<std::string>&& value) override
    {
        records.back().artifact_paths = std::move(value);
    }
};

// One body serves both forms, and the Json type decides the key order: ordered_json keeps the
// order of these assignments, while nlohmann::json sorts the keys.
template <class Json> Json record_json(const release_record& record)
{
    Json out = Json::object();
    out["version"] = record.version;
    out["timestamp_ms"] = record.timestamp_ms;
    out["note"] = record.note;
    out["status"] = record.status;
    out["artifact_paths"] = record.artifact_paths;
    out["duration_ms"] = record.duration_ms;
    // A missing error is written as null, not left out, so each written record has the same seven
    // keys.
    out["error"] = record.error ? Json(*record.error) : Json(nullptr);
    return out;
}

// The history in the file; none when there is no file, a complaint when the
// file is there but is no history.
std::expected<std::vector<release_record>, std::string>
read_history(const std::filesystem::path& path)
{
    // Only ENOENT means there is no history yet. Any other lstat failure goes on to the read and
    // is reported there. Since lstat does not follow links, a dangling link counts as a file that
    // is there.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        return {};
    }
    auto text = read_utf8_file(path);
    if (!text) {
        return std::unexpected(text.error());
    }
    return parse_release_history(*text);
}

} // namespace

nlohmann::ordered_json to_json(const release_record& record)
{
    return record_json<nlohmann::ordered_json>(record);
}

std::filesystem::path release_history_path(const std::filesystem::path& releases_dir)
{
    return releases_dir / "history.json";
}

std::expected<std::vector<release_record>, std::string> parse_release_history(std::string_view text)
{
    history_sink sink;
    if (auto parsed = json_struct::parse_sequence(text, release_record_schema, sink); !parsed) {
        return std::unexpected(parsed.error());
    }
    // records is a member of the local sink, so it would be copied without the explicit move.
    return std::move(sink.records);
}

std::vector<release_record> load_release_history(const std::filesystem::path& releases_dir)
{
    // The complaint is dropped here. append_release_record calls read_history itself because it
    // must tell an empty history from an unreadable one.
    return read_history(release_history_path(releases_dir)).value_or(std::vector<release_record>{});
}

std::expected<void, std::string> append_release_record(const std::filesystem::path& releases_dir,
                                                       const release_record& record)
{
    const auto path = release_history_path(releases_dir);
    auto records = read_history(path);
    if (!records) {
        const auto aside =
            releases_dir / fmt::format("history.unreadable-{}.json", record.timestamp_ms);
        // RENAME_NOREPLACE makes the call fail when the aside name is taken, so a file set aside
        // earlier is not overwritten. Returning here also keeps the unreadable file from being
        // rewritten below.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
            return std::unexpected(errno_text(errno));
        }
        // Turns the error into an empty list, so the new record starts a fresh history.
        records.emplace();
    }
    nlohmann::json list = nlohmann::json::array();
    // The new record goes in before the older ones, which keep their order: 0.2.0 added to [0.1.9,
    // 0.1.8] gives [0.2.0, 0.1.9, 0.1.8].
    list.push_back(record_json<nlohmann::json>(record));
    for (const auto& older : *records) {
        list.push_back(record_json<nlohmann::json>(older));
    }
    std::error_code ec;
    // rewrite_file needs an existing folder, and on the first append there may be none.
    std::filesystem::create_directories(releases_dir, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return rewrite_file(path, pretty_json_text(list));
}

std::expected<void, std::string> open_release_folder(const std::filesystem::path& releases_dir,
                                                     std::string_view version)
{
    // Joined as text: a version such as "/etc" must not replace the folder.
    const std::string folder = fmt::format("{}/{}", releases_dir.string(), version);
    std::error_code ec;
    // The name is checked first, because ".." would join to a folder that does exist. The overload
    // taking ec answers false for a missing folder instead of throwing.
    if (!is_plain_name(version) || !std::filesystem::is_directory(folder, ec)) {
        return std::unexpected(fmt::format("Không tìm thấy thư mục {}", folder));
    }
    // The folder is a single argument, so spaces in it need no quoting. Output is not piped, which
    // leaves no pipe for this process to drain.
    auto child = spawn_child({{"xdg-open", folder}, std::nullopt, false});
    if (!child) {
        return std::unexpected(child.error());
    }
    // Success therefore means that the file manager was started, not that it showed the folder.
    reap_in_background(child->pid);
    return {};
}

} // namespace quillamo::workspace
