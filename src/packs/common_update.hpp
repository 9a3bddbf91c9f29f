#pragma once

// The common-pack update: brings the cached common pack up to the catalog's.

#include <expected>
#include <string>
#include <string_view>

#include "base/app_handle.hpp"
#include "net/http_client.hpp"
#include "packs/pack_store.hpp"

namespace quillamo::packs {

// Compares the cached "common.pack" with the catalog's "common" entry and,
// when they differ, downloads and loads the new one. Answers "updated" or
// "already_latest", or the failure's text.
std::expected<std::string, std::string>
check_and_update_common_pack(app_handle& app, pack_store& packs, const net::http_client& http,
                             const net::http_client& download, std::string_view base_url);

} // namespace quillamo::packs
