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
            return std::unexpected(std::string("Không xác định được thư mục dữ liệu ứng dụng (HOME "
                                               "và XDG_DATA_HOME đều chưa đặt)"));
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / app_identifier;
}

} // namespace quillamo
