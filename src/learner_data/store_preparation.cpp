#include "learner_data/store_preparation.hpp"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned store_mode = 0600;

// Takes this start's copy of a sound store and drops the ones past the keep rule.
void keep_copy(store_connection& store, const std::filesystem::path& folder, std::int64_t now_ms,
               preparation& done)
{
    auto copy = take_copy(store, folder, now_ms);
    if (!copy) {
        done.notes.push_back(fmt::format("no copy taken: {}", copy.error()));
        return;
    }
    done.copy_taken = *copy;
    for (const auto& old : copies_to_drop(list_copies(folder), copy->file)) {
        if (std::error_code ec; !std::filesystem::remove(old, ec) && ec) {
            done.notes.push_back(fmt::format("{} not dropped: {}", old.string(), error_text(ec)));
        }
    }
}

// Nothing when the store (which exists) is sound, and then its copy is
// taken; else the damage found.
std::expected<std::optional<std::string>, std::string>
check_store(const store_paths& paths, std::int64_t now_ms, preparation& done)
{
    struct stat info {};
    if (::stat(paths.database.c_str(), &info) != 0) {
        return std::unexpected(errno_text(errno));
    }
    // SQLite would take an empty file for a new database and delete the log beside it.
    if (info.st_size == 0) {
        return "empty file";
    }
    auto store = store_connection::open(paths.database, on_close::keep_log);
    if (!store) {
        return std::unexpected(store.error());
    }
    auto verdict = store->check();
    if (!verdict) {
        return std::unexpected(verdict.error());
    }
    if (verdict->health == store_health::damaged) {
        return verdict->reason;
    }
    keep_copy(*store, paths.copies, now_ms, done);
    return std::nullopt;
}

// The newest copy that is itself sound; the others are noted.
std::optional<store_copy> newest_sound_copy(const std::vector<store_copy>& copies,
                                            std::vector<std::string>& notes)
{
    for (const auto& copy : copies) {
        auto store = store_connection::open(copy.file, on_close::fold_log);
        auto verdict = store ? store->check() : std::unexpected(store.error());
        if (verdict && verdict->health == store_health::sound) {
            return copy;
        }
        notes.push_back(fmt::format("copy {} skipped: {}", copy.file.filename().string(),
                                    verdict ? verdict->reason : verdict.error()));
    }
    return std::nullopt;
}

// Renames the database and its log files, those present, to
// "<name>.damaged-<time>" beside them.
std::expected<std::vector<std::filesystem::path>, std::string>
keep_aside(const std::filesystem::path& database, std::int64_t now_ms)
{
    std::vector<std::filesystem::path> kept;
    const std::string suffix = ".damaged-" + time_stamp(now_ms);
    for (const auto& file : {database, wal_file(database), shm_file(database)}) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            continue;
        }
        const std::filesystem::path aside = file.string() + suffix;
        if (std::rename(file.c_str(), aside.c_str()) != 0) {
            return std::unexpected(
                fmt::format("{} not kept aside: {}", file.string(), errno_text(errno)));
        }
        kept.push_back(aside);
    }
    return kept;
}

} // namespace

std::expected<preparation, std::string> prepare_store(const store_paths& paths, std::int64_t now_ms)
{
    preparation done;
    struct stat info {};
    const bool present = ::lstat(paths.database.c_str(), &info) == 0;
    if (!present && errno != ENOENT) {
        return std::unexpected(errno_text(errno));
    }
    if (present) {
        auto damage = check_store(paths, now_ms, done);
        if (!damage) {
            return std::unexpected(damage.error());
        }
        if (!*damage) {
            return done;
        }
        done.damage = **damage;
    }
    const auto copies = list_copies(paths.copies);
    if (!present && copies.empty()) {
        return done; // a first start
    }
    const auto chosen = newest_sound_copy(copies, done.notes);
    std::string bytes;
    if (chosen) {
        auto read = read_file(chosen->file);
        if (!read) {
            return std::unexpected(read.error());
        }
        bytes = std::move(*read);
    }
    if (!present && !chosen) {
        return done;
    }
    auto kept = keep_aside(paths.database, now_ms);
    if (!kept) {
        return std::unexpected(kept.error());
    }
    done.kept_aside = std::move(*kept);
    if (chosen) {
        if (auto made = create_data_folder(paths.database.parent_path()); !made) {
            return std::unexpected(made.error());
        }
        if (auto written = atomic_write(paths.database, bytes, store_mode); !written) {
            return std::unexpected(written.error());
        }
        done.restored = *chosen;
    }
    return done;
}

} // namespace quillamo::learner_data
