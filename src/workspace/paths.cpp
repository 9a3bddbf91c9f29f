#include "workspace/paths.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/error_text.hpp"

namespace quillamo::workspace {

std::expected<std::filesystem::path, std::string>
avatar_path(const app_handle& app, std::string_view profile_id, std::string_view ext)
{
    auto data = app.app_data_dir();
    if (!data) {
        return std::unexpected(data.error());
    }
    const auto user_content = *data / "user-content";
    std::error_code ec;
    std::filesystem::create_directories(user_content, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return user_content / "avatar" / fmt::format("{}.{}", profile_id, ext);
}

} // namespace quillamo::workspace
