/*
 * Judges the live store and, when it is sound, has a copy made over the same connection.
 * look_at_store settles an absent or empty file before SQLite is involved, then opens the store,
 * takes a snapshot, runs the check and calls keep_copy. Damage is an ordinary answer in
 * store_look, while the error side means that no judgement was reached.
 */
#include "learner_data/store_check.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "learner_data/copy_keeping.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

store_look damaged(std::string why)
{
    store_look look;
    look.state = store_state::damaged;
    look.damage = std::move(why);
    return look;
}

std::int64_t modified_ms(const struct stat& info)
{
    constexpr std::int64_t ms_per_second = 1000;
    constexpr std::int64_t ns_per_ms = 1'000'000;
    // For 12 s and 345678901 ns this gives 12000 + 345 = 12345 ms: the rest below a millisecond is
    // cut off.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * ms_per_second +
           info.st_mtim.tv_nsec / ns_per_ms;
}

} // namespace

std::expected<store_look, std::string> look_at_store(const store_paths& paths, std::int64_t now_ms,
                                                     std::optional<std::int64_t> started_ms)
{
    struct stat info {};
    if (::lstat(paths.database.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return store_look{};
        }
        return std::unexpected(errno_text(errno));
    }
    if (info.st_size == 0) {
        return damaged("empty file");
    }
    auto store = store_connection::open(paths.database, on_close::keep_log);
    if (!store) {
        return std::unexpected(store.error());
    }
    // A file SQLite cannot read at all fails the snapshot too: the check
    // tells whether that is damage.
    auto reading = store->read_snapshot();
    auto verdict = store->check();
    if (!verdict) {
        return std::unexpected(verdict.error());
    }
    if (verdict->health == store_health::damaged) {
        return damaged(verdict->reason);
    }
    if (!reading) {
        return std::unexpected(reading.error());
    }
    // The snapshot is still held here and goes at the return, before the connection declared ahead
    // of it closes.
    store_look look;
    look.state = store_state::sound;
    if (auto kept = keep_copy(*store, paths, now_ms, {}, started_ms); kept) {
        look.copy = kept->copy;
        look.notes = std::move(kept->notes);
    } else {
        // A failed copy leaves the verdict sound and becomes a note.
        look.notes.push_back(fmt::format("no copy taken: {}", kept.error()));
    }
    return look;
}

std::int64_t last_written_ms(const store_paths& paths, std::int64_t now_ms)
{
    std::optional<std::int64_t> latest;
    for (const auto& file : {paths.database, wal_file(paths.database)}) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0) {
            latest = std::max(latest.value_or(0), modified_ms(info));
        }
    }
    // With the database written at 5000, the log at 7000 and now_ms 6000, the latest is 7000 and
    // the answer 6000.
    return std::min(latest.value_or(now_ms), now_ms);
}

} // namespace quillamo::learner_data
