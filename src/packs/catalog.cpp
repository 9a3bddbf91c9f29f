/*
 * Turns catalog JSON into pack_catalog values, whether it comes as an HTTP body or as a value
 * already in memory. Two constexpr schemas describe the records; json_struct::parse walks the text
 * against them and reports to catalog_sink, which builds one entry at a time and appends it to the
 * catalog. fetch_catalog goes through parse_catalog, while read_catalog_entry uses the same sink
 * with the entry schema as the root. Failures travel back as text in std::expected.
 */
#include "packs/catalog.hpp"

#include "base/json_struct.hpp"

#include <fmt/format.h>

#include <array>

namespace quillamo::packs {

namespace {

using json_struct::field;
using json_struct::kind;
using json_struct::record_schema;

// The order is relied on twice: set_string picks the member by position, and an entry written as
// an array is read in this order, so ["g1","s",3,"g1.pack"] gives size 3.
constexpr std::array catalog_entry_fields{
    field{"grade", kind::string},
    field{"sha256", kind::string},
    field{"size", kind::u64},
    field{"url", kind::string},
};
constexpr record_schema catalog_entry_schema{"PackCatalogEntry", catalog_entry_fields};

constexpr std::array catalog_fields{
    field{"packs", kind::seq_of_records, &catalog_entry_schema},
};
constexpr record_schema catalog_schema{"PackCatalog", catalog_fields};

class catalog_sink final : public json_struct::sink {
public:
    explicit catalog_sink(pack_catalog& out) : m_out(out) {}
    void begin_record(const record_schema& record) override
    {
        // Records are told apart by the address of their schema object, so the enclosing catalog
        // record leaves m_entry alone.
        if (&record == &catalog_entry_schema) {
            m_entry = pack_catalog_entry{};
        }
    }
    void end_record(const record_schema& record) override
    {
        if (&record == &catalog_entry_schema) {
            m_out.packs.push_back(std::move(m_entry));
        }
    }
    void set_uint(const record_schema& /*record*/, std::size_t /*f*/, std::uint64_t value) override
    {
        // size is the only u64 field in either schema, so the index needs no check.
        m_entry.size = value;
    }
    void set_string(const record_schema& /*record*/, std::size_t f, std::string&& value) override
    {
        switch (f) {
        case 0:
            m_entry.grade = std::move(value);
            break;
        case 1:
            m_entry.sha256 = std::move(value);
            break;
        // Index 2 is size and arrives through set_uint, which leaves index 3, url.
        default:
            m_entry.url = std::move(value);
            break;
        }
    }
    void map_key(std::string&& /*key*/) override {}

private:
    pack_catalog& m_out;
    pack_catalog_entry m_entry;
};

} // namespace

std::expected<pack_catalog, std::string> parse_catalog(std::string_view text)
{
    pack_catalog catalog;
    catalog_sink sink(catalog);
    if (auto parsed = json_struct::parse(text, catalog_schema, sink); !parsed) {
        return std::unexpected(parsed.error());
    }
    return catalog;
}

std::expected<pack_catalog_entry, std::string> read_catalog_entry(const nlohmann::json& value)
{
    // The entry alone, read with the same rules: wrap it as a one-entry catalog
    // schema would add noise to messages, so read it as the root record.
    pack_catalog holder;
    catalog_sink sink(holder);
    const std::string text = value.dump();
    if (auto parsed =
            json_struct::parse(text, catalog_entry_schema, sink, {.with_position = false});
        !parsed) {
        return std::unexpected(parsed.error());
    }
    // A successful parse has ended one entry record, so front() has an element to move from.
    return std::move(holder.packs.front());
}

nlohmann::ordered_json to_json(const pack_catalog_entry& entry)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["grade"] = entry.grade;
    out["sha256"] = entry.sha256;
    out["size"] = entry.size;
    out["url"] = entry.url;
    return out;
}

std::expected<pack_catalog, std::string> fetch_catalog(const net::http_client& client,
                                                       std::string_view base_url)
{
    // Strips all trailing slashes, so a base ending in "///" still gives a single slash before
    // catalog.json.
    while (!base_url.empty() && base_url.back() == '/') {
        base_url.remove_suffix(1);
    }
    const std::string url = fmt::format("{}/catalog.json", base_url);
    auto answer = client.get(url);
    if (!answer) {
        return std::unexpected(answer.error());
    }
    if (auto error = net::status_error(answer->head)) {
        return std::unexpected(std::move(*error));
    }
    auto catalog = parse_catalog(answer->body);
    if (!catalog) {
        // The parser's own message is dropped here: callers get one fixed text for any unreadable
        // body.
        return std::unexpected(std::string("error decoding response body"));
    }
    return catalog;
}

} // namespace quillamo::packs
