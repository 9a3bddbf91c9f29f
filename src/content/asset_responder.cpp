#include "content/asset_responder.hpp"

#include "base/open_beneath.hpp"
#include "content/file_stream.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <expected>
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

// The profile-picture folder, below the application-data folder.
constexpr std::string_view avatar_folder = "user-content/avatar";

// A picture's URL is kept by the page; its answers are not kept by anyone.
constexpr std::pair<const char*, const char*> not_stored{"Cache-Control", "no-store"};

response status(int code)
{
    return {code, "text/plain", {{"Content-Type", "text/plain"}, not_stored}, {}};
}

} // namespace

std::filesystem::path avatar_dir(const std::filesystem::path& app_data)
{
    return app_data / avatar_folder;
}

response respond_asset(const std::filesystem::path& app_data, std::string_view method,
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
    // The data folder may be reached through a link; from there on, no link
    // is followed: neither to the avatar folder nor below it.
    const auto folder = open_folder_beneath(app_data, avatar_folder);
    if (!folder) {
        return status(403);
    }
    // The page names files by the folder's path as the program knows it, or
    // by its real path.
    auto relative = below(wanted, avatar_dir(app_data).lexically_normal());
    if (!relative) {
        std::error_code ec;
        const auto real_home = std::filesystem::canonical(app_data, ec);
        if (!ec) {
            relative = below(wanted, avatar_dir(real_home));
        }
    }
    if (!relative) {
        return status(403);
    }
    // The file is opened once, without waiting on it (a named pipe gives no
    // wait), and served from that descriptor: nothing is looked up by name again.
    auto opened = open_beneath(folder->get(), *relative, O_RDONLY | O_NONBLOCK);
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
