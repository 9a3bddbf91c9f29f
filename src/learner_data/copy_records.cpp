/*
 * Lists the copies folder once, then gathers the asked records copy by copy in restore order.
 */
#include "learner_data/copy_records.hpp"

#include "learner_data/copy_series.hpp"

namespace quillamo::learner_data {

std::expected<std::vector<copy_records>, std::string>
records_in_copies(const store_paths& paths, const std::vector<std::string>& keys,
                  std::int64_t now_ms)
{
    const auto there = open_ordered_copies(paths, now_ms);
    if (!there) {
        return std::unexpected(there.error());
    }
    std::vector<copy_records> found;
    for (const auto& copy : in_restore_order(there->order)) {
        // Opened by bare name against the folder handle, which `there` must hold for the whole
        // loop.
        auto store = store_connection::open_copy(there->folder.get(), copy.file.filename());
        // A failed open is passed on as a failed read, so the one test below skips either.
        auto records = store ? store->records_at(keys) : std::unexpected(store.error());
        if (records) {
            found.push_back({copy.taken_at_ms, std::move(*records)});
        }
    }
    return found;
}

} // namespace quillamo::learner_data
