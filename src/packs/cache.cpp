/*
 * Finds packs in the cache folder under the application-data folder and loads them into a
 * pack_store. Readers go through cached_packs_folder, which only computes the path, while
 * packs_dir also creates it. Loading runs in a fixed order: check the name, build the path, open
 * the file, and only then touch the store. Failures come back as message strings.
 */
#include "packs/cache.hpp"

#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/plain_name.hpp"
#include "base/quoted_text.hpp"
#include "base/utf8.hpp"

#include <fmt/format.h>

namespace quillamo::packs {

std::expected<std::filesystem::path, std::string> cached_packs_folder(const app_handle& app)
{
    auto base = app.app_data_dir();
    if (!base) {
        return std::unexpected(base.error());
    }
    return *base / cache_folder_name;
}

std::expected<std::filesystem::path, std::string> packs_dir(const app_handle& app)
{
    auto base = app.app_data_dir();
    if (!base) {
        return std::unexpected(base.error());
    }
    std::filesystem::path dir = *base / cache_folder_name;
    std::error_code ec;
    // This must come first: create_directories would otherwise make a missing data folder itself,
    // as an ordinary parent, bypassing create_data_folder.
    if (auto made = create_data_folder(*base); !made) {
        return std::unexpected(made.error());
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return dir;
}

std::expected<std::vector<std::string>, std::string> list_cached_packs(const app_handle& app)
{
    auto dir = cached_packs_folder(app);
    if (!dir) {
        return std::unexpected(dir.error());
    }
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(*dir, ec);
    if (ec == std::errc::no_such_file_or_directory) {
        return out; // nothing downloaded yet
    }
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return std::unexpected(error_text(ec));
        }
        const std::string name = it->path().filename().string();
        const auto dot = name.rfind('.');
        // Position 0 means a name like ".pack", whose stem would be empty.
        if (dot == std::string::npos || dot == 0) {
            continue;
        }
        // Only the text after the last dot counts, and case matters: "a.b.pack" gives "a.b", while
        // "g2.pack.partial" and "G3.PACK" are skipped. The entry's kind is not looked at, so a
        // folder named "x.pack" is listed too.
        if (std::string_view(name).substr(dot + 1) != "pack") {
            continue;
        }
        std::string stem = name.substr(0, dot);
        if (is_valid_utf8(stem)) {
            out.push_back(std::move(stem));
        }
    }
    // A failed increment turns the iterator into the end iterator, so the loop simply stops;
    // without this check a partial list would pass as complete.
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return out;
}

std::string join_url(std::string_view base, std::string_view path)
{
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string out;
    out.reserve(base.size() + 1 + path.size());
    out.append(base);
    out.push_back('/');
    out.append(path);
    return out;
}

std::expected<void, std::string> check_grade_name(std::string_view grade)
{
    if (!is_plain_name(grade)) {
        return std::unexpected(fmt::format(
            "Tên gói không hợp lệ: '{}' (không được rỗng, là \".\" hoặc \"..\", hay chứa \"/\", "
            "\"\\\", \":\" hoặc ký tự điều khiển)",
            quoted_text(grade)));
    }
    return {};
}

std::expected<void, std::string> load_downloaded_pack(const app_handle& app, pack_store& packs,
                                                      std::string_view grade)
{
    // The name becomes part of a path, so "../g1" has to be refused before it can point outside
    // the cache folder.
    if (auto ok = check_grade_name(grade); !ok) {
        return ok;
    }
    auto dir = cached_packs_folder(app);
    if (!dir) {
        return std::unexpected(dir.error());
    }
    auto opened = open_pack(*dir / fmt::format("{}.pack", grade));
    if (!opened) {
        return std::unexpected(opened.error());
    }
    // Reached only with an opened pack, so a failed load leaves an earlier pack of that grade in
    // place.
    packs.insert(std::string(grade), std::move(*opened));
    return {};
}

bool content_asset_exists(pack_store& packs, std::string_view logical_path)
{
    return packs.contains_entry(logical_path);
}

} // namespace quillamo::packs
