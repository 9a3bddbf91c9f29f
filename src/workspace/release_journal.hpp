#pragma once

// The note a release build leaves beside the history while its version is
// bumped: the version files as they were, so that a build the program never
// finished (killed, power lost) can be undone at the next start.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace quillamo::workspace {

struct release_journal {
    std::string version;                         // the bumped version
    std::string previous_version;                // the version before the bump
    std::string host_config;                     // the host configuration's text before the bump
    std::optional<std::string> package_manifest; // the manifest's, when it was read
};

// A builder's journal is a few kilobytes; nothing larger is read.
inline constexpr std::size_t max_release_journal_bytes = 64 * 1024;

// releases_dir / ".build-in-progress.json".
std::filesystem::path release_journal_path(const std::filesystem::path& releases_dir);

// Writes the journal (the folder is created). The system's error text.
std::expected<void, std::string> write_release_journal(const std::filesystem::path& releases_dir,
                                                       const release_journal& journal);

// The journal, none when there is none, or why it cannot be used (a phrase
// for a log line): larger than max_release_journal_bytes, unreadable, not
// the builder's record, versions other than a release version and its bump,
// or a host configuration that is not JSON holding the previous version.
std::expected<std::optional<release_journal>, std::string>
read_release_journal(const std::filesystem::path& releases_dir);

// Renames the journal to ".build-in-progress.unusable-{timestamp_ms}.json"
// beside it, replacing nothing; answers the new name or the system's error text.
std::expected<std::string, std::string>
set_release_journal_aside(const std::filesystem::path& releases_dir, std::uint64_t timestamp_ms);

// Removes the journal; a failure is ignored.
void remove_release_journal(const std::filesystem::path& releases_dir);

} // namespace quillamo::workspace
