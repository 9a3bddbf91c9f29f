#include "content/asset_responder.hpp"

#include "base/file_io.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace quillamo::content {

namespace {

std::optional<std::string> percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (out.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return out;
}

std::string_view mime_for(const std::filesystem::path& file)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> table{{
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".webp", "image/webp"},
        {".gif", "image/gif"},
    }};
    const std::string ext = file.extension().string();
    for (const auto& [ending, mime] : table) {
        if (ext == ending) {
            return mime;
        }
    }
    return "application/octet-stream";
}

bool lies_below(const std::filesystem::path& file, const std::filesystem::path& root)
{
    auto [root_end, file_it] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return root_end == root.end() && file_it != file.end();
}

response status(int code)
{
    return {code, "text/plain", {{"Content-Type", "text/plain"}}, {}};
}

} // namespace

std::filesystem::path avatar_dir(const std::filesystem::path& app_data)
{
    return app_data / "user-content" / "avatar";
}

response respond_asset(const std::filesystem::path& allowed_root, std::string_view method,
                       std::string_view path_and_query)
{
    if (method != "GET" && method != "HEAD") {
        return status(405);
    }
    std::string_view encoded = path_and_query.substr(0, path_and_query.find_first_of("?#"));
    while (encoded.starts_with('/')) {
        encoded.remove_prefix(1);
    }
    auto decoded = percent_decode(encoded);
    if (!decoded || decoded->empty()) {
        return status(403);
    }
    const std::filesystem::path requested(*decoded);
    if (!requested.is_absolute()) {
        return status(403);
    }
    std::error_code ec;
    const auto root = std::filesystem::canonical(allowed_root, ec);
    if (ec) {
        return status(403);
    }
    const auto file = std::filesystem::weakly_canonical(requested, ec);
    if (ec || !lies_below(file, root)) {
        return status(403);
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        return status(404);
    }
    auto body = read_file(file);
    if (!body) {
        return status(404);
    }
    response answer{200, std::string(mime_for(file)), {}, {}};
    answer.headers.emplace_back("Content-Type", answer.mime);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.body = std::move(*body);
    return answer;
}

} // namespace quillamo::content
