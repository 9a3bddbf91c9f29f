#pragma once

// The content server's pack catalog: the list of packs it offers for download.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/http_client.hpp"

namespace quillamo::packs {

// One pack offered by the content server (PackCatalogEntry), fields in declared order.
struct pack_catalog_entry {
    std::string grade;
    std::string sha256;
    std::uint64_t size = 0;
    std::string url;
    friend bool operator==(const pack_catalog_entry&, const pack_catalog_entry&) = default;
};

struct pack_catalog {
    std::vector<pack_catalog_entry> packs;
};

// Reads a catalog document (object {"packs": [...]} or array [packs]); a
// repeated key, a missing key, a wrong type or trailing text fails.
std::expected<pack_catalog, std::string> parse_catalog(std::string_view text);

// Reads one entry from an in-memory JSON value (the `entry` argument of
// download_pack_cmd). The complaint names "struct PackCatalogEntry".
std::expected<pack_catalog_entry, std::string> read_catalog_entry(const nlohmann::json& value);

// {"grade","sha256","size","url"} in that order.
nlohmann::ordered_json to_json(const pack_catalog_entry& entry);

// GET {base_url without trailing "/"}/catalog.json and parse it. A failure is
// the client's text; a status 400..599 fails whatever the body; an unreadable
// body is "error decoding response body".
std::expected<pack_catalog, std::string> fetch_catalog(const net::http_client& client,
                                                       std::string_view base_url);

} // namespace quillamo::packs
