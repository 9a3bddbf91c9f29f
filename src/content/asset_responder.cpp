#include "content/asset_responder.hpp"

#include "content/file_stream.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <expected>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A chosen picture keeps its name's case ("IMG_0001.JPG" is stored as "p1.JPG").
    std::string ext = file.extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a'); // ASCII alone, whatever the locale
        }
    }
    for (const auto& [ending, mime] : table) {
        if (ext == ending) {
            return mime;
        }
    }
    return "application/octet-stream";
}

// What `file` adds below `root` ("a/b.png"); nullopt unless it lies strictly below.
std::optional<std::filesystem::path> below(const std::filesystem::path& file,
                                           const std::filesystem::path& root)
{
    auto [root_end, file_it] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (root_end != root.end() || file_it == file.end()) {
        return std::nullopt;
    }
    std::filesystem::path rest;
    for (; file_it != file.end(); ++file_it) {
        if (!file_it->empty()) {
            rest /= *file_it;
        }
    }
    return rest.empty() ? std::nullopt : std::optional(rest);
}

// Opens `relative` below the open folder `root` one component at a time,
// following no symbolic link on the way, and the file itself without
// waiting (a named pipe gives no wait). The answer's descriptor is the file
// that is served: nothing is looked up by name again.
std::expected<unique_fd, int> open_beneath(int root, const std::filesystem::path& relative)
{
    unique_fd folder;
    int at = root;
    for (auto it = relative.begin(); it != relative.end(); ++it) {
        const bool last = std::next(it) == relative.end();
        const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY |
                          (last ? O_RDONLY | O_NONBLOCK : O_PATH | O_DIRECTORY);
        unique_fd next{::openat(at, it->c_str(), flags)};
        if (!next.valid()) {
            return std::unexpected(errno);
        }
        if (last) {
            return next;
        }
        folder = std::move(next);
        at = folder.get();
    }
    return std::unexpected(ENOENT);
}

// A picture's URL is kept by the page; its answers are not kept by anyone.
constexpr std::pair<const char*, const char*> not_stored{"Cache-Control", "no-store"};

response status(int code)
{
    return {code, "text/plain", {{"Content-Type", "text/plain"}, not_stored}, {}};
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
    const auto wanted = requested.lexically_normal();
    std::error_code ec;
    const auto root = std::filesystem::canonical(allowed_root, ec);
    if (ec) {
        return status(403);
    }
    // The page names files by the folder's path as the program knows it, or
    // by its real path.
    auto relative = below(wanted, root);
    if (!relative) {
        relative = below(wanted, allowed_root.lexically_normal());
    }
    if (!relative) {
        return status(403);
    }
    unique_fd root_fd{::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (!root_fd.valid()) {
        return status(403);
    }
    auto opened = open_beneath(root_fd.get(), *relative);
    if (!opened) {
        // A symbolic link anywhere on the way, or a folder that is none.
        return status(opened.error() == ENOENT ? 404 : 403);
    }
    struct stat info {};
    if (::fstat(opened->get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return status(404);
    }
    // A second name elsewhere (a hard link) would serve a file from outside
    // the folder; the program writes each picture under one name.
    if (info.st_nlink != 1) {
        return status(403);
    }
    const int flags = ::fcntl(opened->get(), F_GETFL);
    if (flags < 0 || ::fcntl(opened->get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return status(404);
    }
    response answer{200, std::string(mime_for(*relative)), {}, {}};
    answer.headers.emplace_back("Content-Type", answer.mime);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back(not_stored);
    answer.stream =
        std::make_shared<file_stream>(std::move(*opened), static_cast<std::uint64_t>(info.st_size));
    return answer;
}

} // namespace quillamo::content
