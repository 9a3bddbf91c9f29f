#include "app/app_paths.hpp"

#include <cstdlib>

namespace quillamo {

std::expected<std::filesystem::path, std::string> app_data_dir_from_env()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            return std::unexpected(std::string("unknown path"));
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / app_identifier;
}

std::filesystem::path app_dir_from_env()
{
    if (const char* seam = std::getenv("QUILLAMO_APP_DIR"); seam != nullptr) {
        const auto folder = std::filesystem::path(seam).lexically_normal();
        if (folder.is_absolute() && folder.has_relative_path()) {
            return folder;
        }
    }
    return QUILLAMO_RECORDED_APP_DIR;
}

} // namespace quillamo
