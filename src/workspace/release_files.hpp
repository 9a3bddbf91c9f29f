#pragma once

// The files the release builder reads, rewrites and collects.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::workspace {

// The whole file as UTF-8 text. Fails with the system's error text, or with
// "stream did not contain valid UTF-8".
std::expected<std::string, std::string> read_utf8_file(const std::filesystem::path& path);

// Replaces the content of the file at `path` (through a symbolic link, if it
// is one) by way of a temporary file renamed into place, keeping its mode; a
// new file gets 0644. The folder must exist. Fails with the system's error text.
std::expected<void, std::string> rewrite_file(const std::filesystem::path& path,
                                              std::string_view text);

// The entries directly in `folder` whose extension is exactly `extension`, in
// listing order; a missing or unreadable folder gives none.
std::vector<std::filesystem::path> collect_installers(const std::filesystem::path& folder,
                                                      std::string_view extension);

// Deletes what collect_installers finds; every failure is ignored.
void remove_stale_installers(const std::filesystem::path& folder, std::string_view extension);

// Copies each file, in order, into `releases_dir` / `version` (created with
// its parents; failure: the system's error text), replacing a file of the same
// name. Each copy is written under a temporary name and renamed into place.
// A failed copy answers "Không copy được {source}: {error}" and leaves the
// copies made before it. Answers the destination paths.
std::expected<std::vector<std::string>, std::string>
copy_release_artifacts(const std::filesystem::path& releases_dir, std::string_view version,
                       const std::vector<std::filesystem::path>& installers);

} // namespace quillamo::workspace
