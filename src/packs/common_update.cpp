/*
 * Compares the cached common.pack with the catalog's digest and replaces it when they differ. The
 * steps run in order: fetch the catalog, pick the entry, hash the local file, unload the old pack,
 * download, open and insert the new one. Nothing in the store changes before the unload, and a
 * failed download tries to load the previous file again.
 */
#include "packs/common_update.hpp"

#include "base/sha256.hpp"
#include "packs/cache.hpp"
#include "packs/catalog.hpp"
#include "packs/download.hpp"

#include <filesystem>

namespace quillamo::packs {

std::expected<std::string, std::string>
check_and_update_common_pack(app_handle& app, pack_store& packs, const net::http_client& http,
                             const net::http_client& download, std::string_view base_url)
{
    auto catalog = fetch_catalog(http, base_url);
    if (!catalog) {
        return std::unexpected(catalog.error());
    }
    const pack_catalog_entry* common = nullptr;
    for (const auto& entry : catalog->packs) {
        if (entry.grade == "common") {
            common = &entry;
            break;
        }
    }
    if (common == nullptr) {
        return std::unexpected(std::string("Không tìm thấy gói nội dung phụ trợ trên máy chủ"));
    }
    auto dir = packs_dir(app);
    if (!dir) {
        return std::unexpected(dir.error());
    }
    const std::filesystem::path local = *dir / "common.pack";
    std::error_code ec;
    if (std::filesystem::exists(local, ec)) {
        // A file that cannot be hashed counts as different and leads to a download. A match
        // returns without loading the pack into the store.
        if (auto digest = sha256_file_hex(local); digest && *digest == common->sha256) {
            return std::string("already_latest");
        }
    }
    packs.remove("common");
    auto downloaded = download_pack(app, download, base_url, *common);
    if (downloaded) {
        auto opened = open_pack(local);
        if (!opened) {
            return std::unexpected(opened.error());
        }
        packs.insert("common", std::move(*opened));
        return std::string("updated");
    }
    ec.clear();
    if (std::filesystem::exists(local, ec)) {
        // If the old file cannot be opened either, the store stays without a common pack; the
        // caller still gets the download's error.
        if (auto previous = open_pack(local)) {
            packs.insert("common", std::move(*previous));
        }
    }
    return std::unexpected(downloaded.error());
}

} // namespace quillamo::packs
