#include "workspace/release_journal.hpp"

#include <system_error>

#include <nlohmann/json.hpp>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"

namespace quillamo::workspace {

std::filesystem::path release_journal_path(const std::filesystem::path& releases_dir)
{
    return releases_dir / ".build-in-progress.json";
}

std::expected<void, std::string> write_release_journal(const std::filesystem::path& releases_dir,
                                                       const release_journal& journal)
{
    std::error_code ec;
    std::filesystem::create_directories(releases_dir, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    nlohmann::json out = nlohmann::json::object();
    out["version"] = journal.version;
    out["previous_version"] = journal.previous_version;
    out["host_config"] = journal.host_config;
    out["package_manifest"] = journal.package_manifest ? nlohmann::json(*journal.package_manifest)
                                                       : nlohmann::json(nullptr);
    return atomic_write(release_journal_path(releases_dir), out.dump(2));
}

std::optional<release_journal> read_release_journal(const std::filesystem::path& releases_dir)
{
    const auto text = read_file(release_journal_path(releases_dir));
    if (!text) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*text, nullptr, false);
    const auto text_at = [&value](const char* key) -> const std::string* {
        const auto found = value.find(key);
        return found != value.end() ? found->get_ptr<const std::string*>() : nullptr;
    };
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto* version = text_at("version");
    const auto* previous = text_at("previous_version");
    const auto* config = text_at("host_config");
    if (version == nullptr || previous == nullptr || config == nullptr) {
        return std::nullopt;
    }
    const auto* manifest = text_at("package_manifest");
    return release_journal{*version, *previous, *config,
                           manifest != nullptr ? std::optional(*manifest) : std::nullopt};
}

void remove_release_journal(const std::filesystem::path& releases_dir)
{
    std::error_code ignored;
    std::filesystem::remove(release_journal_path(releases_dir), ignored);
}

} // namespace quillamo::workspace
