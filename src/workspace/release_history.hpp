#pragma once

// The release history: R / "releases" / "history.json", a JSON array of
// release records, newest first.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillamo::workspace {

// One release build that got past rewriting the version files.
struct release_record {
    std::string version;
    std::uint64_t timestamp_ms = 0;
    std::string note;
    std::string status; // "success" or "failed"
    std::vector<std::string> artifact_paths;
    std::uint64_t duration_ms = 0;
    std::optional<std::string> error;

    bool operator==(const release_record&) const = default;
};

// The record as commands answer it: keys in declared order, "error" null
// when there is none.
nlohmann::ordered_json to_json(const release_record& record);

// `releases_dir` / "history.json".
std::filesystem::path release_history_path(const std::filesystem::path& releases_dir);

// The records of a history file's text, or the reader's complaint: one array
// of records, each with its six required keys (an "error" may be absent or
// null), no key twice, the two counts as unsigned 64-bit integers.
std::expected<std::vector<release_record>, std::string>
parse_release_history(std::string_view text);

// The history, newest first; empty when the file is missing or unreadable.
std::vector<release_record> load_release_history(const std::filesystem::path& releases_dir);

// Puts `record` in front of the history and rewrites the file (keys in byte
// order), creating the folder. A file that is there but cannot be read as a
// history is first renamed to "history.unreadable-{timestamp_ms}.json" (the
// record's), so nothing is lost; when that fails the file is left alone and
// the append fails with the system's error text.
std::expected<void, std::string> append_release_record(const std::filesystem::path& releases_dir,
                                                       const release_record& record);

// Starts the file manager (xdg-open, found in PATH) on `releases_dir` /
// `version` without waiting for it; the child is reaped when it ends. Fails
// with "Không tìm thấy thư mục {path}" when `version` is not a plain name or
// the folder does not exist, and with the system's error text when the file
// manager cannot be started.
std::expected<void, std::string> open_release_folder(const std::filesystem::path& releases_dir,
                                                     std::string_view version);

} // namespace quillamo::workspace
