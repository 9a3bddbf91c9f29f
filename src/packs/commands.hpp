#pragma once

// The six learner pack commands: the pack cache (status, load, asset lookup),
// the catalog, the download and the common-pack update.

#include <memory>
#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "net/http_client.hpp"
#include "packs/catalog.hpp"
#include "packs/pack_store.hpp"

namespace quillamo::bridge {

// The `entry` record of download_pack_cmd (PackCatalogEntry).
template <> struct record_reader<packs::pack_catalog_entry> {
    static constexpr std::string_view name = "PackCatalogEntry";
    static std::expected<packs::pack_catalog_entry, std::string> read(const nlohmann::json& value)
    {
        return packs::read_catalog_entry(value);
    }
};

} // namespace quillamo::bridge

namespace quillamo::packs {

// cached_packs_status, load_downloaded_pack, content_asset_exists (sync) and
// fetch_pack_catalog, download_pack_cmd, check_and_update_common_pack (task).
// The references must outlive the rows.
std::vector<bridge::command_entry> pack_commands(app_handle& app, pack_store& packs,
                                                 std::shared_ptr<net::http_client> http,
                                                 std::shared_ptr<net::http_client> download);

} // namespace quillamo::packs
