#include "learner_data/copy_records.hpp"

#include <algorithm>

#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

std::expected<std::vector<copy_records>, std::string>
records_in_copies(const store_paths& paths, const std::vector<std::string>& keys,
                  std::int64_t now_ms)
{
    auto there = open_copies(paths);
    if (!there) {
        return std::unexpected(there.error());
    }
    auto& copies = there->copies;
    std::erase_if(copies, [now_ms](const store_copy& copy) { return copy.taken_at_ms > now_ms; });
    std::ranges::sort(copies, [](const store_copy& a, const store_copy& b) {
        return a.taken_at_ms != b.taken_at_ms ? a.taken_at_ms > b.taken_at_ms
                                              : a.sequence > b.sequence;
    });
    std::vector<copy_records> found;
    for (const auto& copy : copies) {
        auto store = store_connection::open_copy(there->folder.get(), copy.file.filename());
        auto records = store ? store->records_at(keys) : std::unexpected(store.error());
        if (records) {
            found.push_back({copy.taken_at_ms, std::move(*records)});
        }
    }
    return found;
}

} // namespace quillamo::learner_data
