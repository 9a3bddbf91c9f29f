/*
 * Keeps a note on disk about a release build in progress: the new and the previous version, and
 * the text of the files as they were before the version changed. Reading gives three outcomes: no
 * note, a usable note, or a reason why the note cannot be used. A note counts as usable only after
 * its size, JSON shape, version step and saved configuration have been checked in that order. An
 * unusable note can be renamed aside, and a finished one removed.
 */
#include "workspace/release_journal.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/json_text.hpp"
#include "workspace/release_version.hpp"

namespace quillamo::workspace {

namespace {

constexpr std::string_view journal_name = ".build-in-progress.json";

// At most max_release_journal_bytes of the file, or why not.
std::expected<std::string, std::string> read_bounded(const std::filesystem::path& path)
{
    auto file = open_regular_file(path, O_RDONLY);
    if (!file) {
        return std::unexpected(fmt::format("không đọc được: {}", file.error()));
    }
    // Doubles as a marker: the check after the read compares against this text to tell the size
    // limit from a read error, and only the latter gets the "không đọc được" prefix.
    constexpr std::string_view too_large = "lớn hơn 64 KiB";
    std::string text;
    auto read = read_chunks(file->get(), [&](std::span<const std::byte> chunk) {
        // Tested before appending, so text never grows past the limit; a file of exactly the limit
        // is accepted.
        if (text.size() + chunk.size() > max_release_journal_bytes) {
            return std::expected<void, std::string>(std::unexpect, too_large);
        }
        text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        return std::expected<void, std::string>();
    });
    if (!read) {
        return std::unexpected(read.error() == too_large
                                   ? read.error()
                                   : fmt::format("không đọc được: {}", read.error()));
    }
    return text;
}

// The host configuration's text before the bump: a JSON object whose
// "version" is `previous`, found there by the builder's own reading too.
bool is_host_config_of(const std::string& text, const std::string& previous)
{
    const auto value = read_json(text);
    if (!value || !value->is_object()) {
        return false;
    }
    const auto found = value->find("version");
    // get_ptr gives null when the value is not a string, so a numeric "version" is refused without
    // an exception.
    const auto* version = found != value->end() ? found->get_ptr<const std::string*>() : nullptr;
    const auto field = read_version_field(text);
    // Both readings must agree. If the text search found a different "version" than the JSON
    // parser, such as one in a nested object, the text is refused.
    return version != nullptr && *version == previous && field && *field == previous;
}

} // namespace

std::filesystem::path release_journal_path(const std::filesystem::path& releases_dir)
{
    return releases_dir / journal_name;
}

std::expected<void, std::string> write_release_journal(const std::filesystem::path& releases_dir,
                                                       const release_journal& journal)
{
    std::error_code ec;
    std::filesystem::create_directories(releases_dir, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    // The plain json type sorts its keys. dump throws on a string that is not valid UTF-8, so the
    // saved texts must be valid UTF-8 before they get here.
    nlohmann::json out = nlohmann::json::object();
    out["version"] = journal.version;
    out["previous_version"] = journal.previous_version;
    out["host_config"] = journal.host_config;
    // No manifest is stored as null, which read_release_journal turns back into an empty optional.
    out["package_manifest"] = journal.package_manifest ? nlohmann::json(*journal.package_manifest)
                                                       : nlohmann::json(nullptr);
    return atomic_write(release_journal_path(releases_dir), out.dump(2));
}

std::expected<std::optional<release_journal>, std::string>
read_release_journal(const std::filesystem::path& releases_dir)
{
    const auto path = release_journal_path(releases_dir);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as a note that is there and
    // goes on to fail in the read, instead of passing for "no build in progress".
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        return std::nullopt;
    }
    const auto text = read_bounded(path);
    if (!text) {
        return std::unexpected(text.error());
    }
    const auto value = read_json(*text);
    // Dereferences value, so it may be called only after the check below has shown that value
    // holds an object.
    const auto text_at = [&value](const char* key) -> const std::string* {
        const auto found = value->find(key);
        return found != value->end() ? found->get_ptr<const std::string*>() : nullptr;
    };
    if (!value || !value->is_object()) {
        return std::unexpected(std::string("không phải ghi chú của bản đóng gói"));
    }
    const auto* version = text_at("version");
    const auto* previous = text_at("previous_version");
    const auto* config = text_at("host_config");
    const auto manifest = value->find("package_manifest");
    // The three texts are required. The manifest may be a string, null or absent, but any other
    // type spoils the note.
    if (version == nullptr || previous == nullptr || config == nullptr ||
        (manifest != value->end() && !manifest->is_string() && !manifest->is_null())) {
        return std::unexpected(std::string("không phải ghi chú của bản đóng gói"));
    }
    // The form of the previous version is checked before it is bumped. The new version must be
    // exactly one step on: 0.1.8 followed by 0.1.9 passes, 0.1.8 followed by 0.2.0 does not.
    if (!is_release_version(*previous) || bump_patch_version(*previous) != *version) {
        return std::unexpected(
            std::string("phiên bản không ở dạng MAJOR.MINOR.PATCH của một lần tăng bản"));
    }
    // Ties the saved text to the version it claims to come from, so a configuration already
    // carrying the new version is refused.
    if (!is_host_config_of(*config, *previous)) {
        return std::unexpected(std::string("host_config không phải cấu hình của bản trước"));
    }
    return release_journal{*version, *previous, *config,
                           manifest != value->end() && manifest->is_string()
                               ? std::optional(manifest->get<std::string>())
                               : std::nullopt};
}

std::expected<std::string, std::string>
set_release_journal_aside(const std::filesystem::path& releases_dir, std::uint64_t timestamp_ms)
{
    const auto name = fmt::format(".build-in-progress.unusable-{}.json", timestamp_ms);
    const auto from = release_journal_path(releases_dir);
    const auto to = releases_dir / name;
    // RENAME_NOREPLACE fails if the name is taken, which keeps a note set aside earlier from being
    // overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return std::unexpected(errno_text(errno));
    }
    // Only the file name is answered, without the folder.
    return name;
}

void remove_release_journal(const std::filesystem::path& releases_dir)
{
    // A note that is already gone is no error, and any other failure is not reported to the caller
    // either.
    std::error_code ignored;
    std::filesystem::remove(release_journal_path(releases_dir), ignored);
}

} // namespace quillamo::workspace
