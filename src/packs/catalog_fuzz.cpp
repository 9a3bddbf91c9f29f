// libFuzzer target: the pack catalog reader, on the catalog document and on
// one entry as the download command receives it. Property: an accepted
// catalog written back is read again as the same entries.

#include "fuzz_input.hpp"
#include "packs/catalog.hpp"

#include <cstddef>
#include <cstdint>

using quillamo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::packs;
    const auto text = quillamo::fuzz::text_of(data, size);
    if (quillamo::fuzz::too_many_openings(text)) {
        return 0;
    }
    if (const auto catalog = parse_catalog(text)) {
        nlohmann::ordered_json written = {{"packs", nlohmann::ordered_json::array()}};
        for (const auto& entry : catalog->packs) {
            written["packs"].push_back(to_json(entry));
        }
        const auto again = parse_catalog(written.dump());
        check(again && again->packs == catalog->packs);
    }
    const auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded()) {
        const auto entry = read_catalog_entry(value);
        check(!entry || read_catalog_entry(nlohmann::json::parse(to_json(*entry).dump())) == entry);
    }
    return 0;
}
