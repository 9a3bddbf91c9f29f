#pragma once

// The note a release build leaves beside the history while its version is
// bumped: the version files as they were, so that a build the program never
// finished (killed, power lost) can be undone at the next start.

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

// releases_dir / ".build-in-progress.json".
std::filesystem::path release_journal_path(const std::filesystem::path& releases_dir);

// Writes the journal (the folder is created). The system's error text.
std::expected<void, std::string> write_release_journal(const std::filesystem::path& releases_dir,
                                                       const release_journal& journal);

// The journal; none when there is none or it cannot be read.
std::optional<release_journal> read_release_journal(const std::filesystem::path& releases_dir);

// Removes the journal; a failure is ignored.
void remove_release_journal(const std::filesystem::path& releases_dir);

} // namespace quillamo::workspace
