#include "learner_data/store_preparation.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/open_beneath.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_aside.hpp"
#include "learner_data/store_check.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned store_mode = 0600;

// The newest copy in the open copies folder `folder` that is itself sound; the others are noted.
std::optional<store_copy> newest_sound_copy(int folder, const std::vector<store_copy>& copies,
                                            std::vector<std::string>& notes)
{
    for (const auto& copy : copies) {
        auto store = store_connection::open_copy(folder, copy.file.filename());
        auto verdict = store ? store->check() : std::unexpected(store.error());
        if (verdict && verdict->health == store_health::sound) {
            return copy;
        }
        notes.push_back(fmt::format("copy {} skipped: {}", copy.file.filename().string(),
                                    verdict ? verdict->reason : verdict.error()));
    }
    return std::nullopt;
}

// Streams `copy` (in the open copies folder `folder`) into a temporary file
// beside the database, renamed into place once flushed: memory does not
// grow with the store.
std::expected<void, std::string> put_copy_back(int folder, const store_copy& copy,
                                               const std::filesystem::path& database)
{
    if (auto made = create_data_folder(database.parent_path()); !made) {
        return std::unexpected(made.error());
    }
    auto source = open_beneath(folder, copy.file.filename(), O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (!source) {
        return std::unexpected(errno_text(source.error()));
    }
    if (::fstat(source->get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::unexpected(std::string(not_regular_file_text));
    }
    auto temp = make_temp_beside(database);
    if (!temp) {
        return std::unexpected(temp.error());
    }
    auto copied =
        read_chunks(source->get(),
                    [&temp](std::span<const std::byte> bytes) -> std::expected<void, std::string> {
                        if (const int err = write_all(temp->fd.get(), bytes); err != 0) {
                            return std::unexpected(errno_text(err));
                        }
                        return {};
                    });
    if (!copied) {
        discard_temp(*temp);
        return std::unexpected(copied.error());
    }
    return put_temp_in_place(*temp, database, store_mode);
}

// Keeps a link where the copies belong aside, so no copy is read or written through it.
std::expected<void, std::string> settle_copies_folder(const store_paths& paths, std::int64_t now_ms,
                                                      preparation& done)
{
    if (!is_link(paths.copies)) {
        return {};
    }
    auto aside = put_aside(paths.copies, now_ms);
    if (!aside) {
        return std::unexpected(aside.error());
    }
    done.notes.push_back(
        fmt::format("{} is a link: kept aside as {}", paths.copies.string(), aside->string()));
    return {};
}

// Keeps the damaged store aside: the link on its way alone, or its files.
std::expected<std::vector<std::filesystem::path>, std::string>
keep_damage_aside(const store_paths& paths, const std::optional<std::filesystem::path>& link,
                  std::int64_t now_ms)
{
    const auto files = store_files(paths.database);
    if (!link || std::ranges::find(files, *link) != files.end()) {
        return put_store_aside(paths.database, now_ms);
    }
    auto aside = put_aside(*link, now_ms);
    if (!aside) {
        return std::unexpected(aside.error());
    }
    return std::vector{std::move(*aside)};
}

} // namespace

std::expected<preparation, std::string> prepare_store(const store_paths& paths, std::int64_t now_ms)
{
    preparation done;
    if (auto settled = settle_copies_folder(paths, now_ms, done); !settled) {
        return std::unexpected(settled.error());
    }
    const auto link = first_link_to_store(paths);
    store_state state = store_state::damaged;
    if (link) {
        done.damage = fmt::format("{} is a link", link->string());
    } else {
        auto look = look_at_store(paths, now_ms);
        if (!look) {
            return std::unexpected(look.error());
        }
        std::ranges::move(look->notes, std::back_inserter(done.notes));
        if (look->state == store_state::sound) {
            done.copy_taken = look->copy;
            return done;
        }
        state = look->state;
        done.damage = look->damage;
    }
    // No copies folder (or a link put there since) is no copies; one that
    // cannot be listed leaves unknown which copy to put back.
    const auto copies = open_ordered_copies(paths, now_ms);
    if (!copies) {
        return std::unexpected(copies.error());
    }
    const auto chosen =
        copies->folder.valid()
            ? newest_sound_copy(copies->folder.get(), in_restore_order(copies->order), done.notes)
            : std::nullopt;
    if (state == store_state::absent && !chosen) {
        return done; // a first start
    }
    if (state == store_state::damaged) {
        auto kept = keep_damage_aside(paths, link, now_ms);
        if (!kept) {
            return std::unexpected(kept.error());
        }
        done.kept_aside = std::move(*kept);
    }
    if (chosen) {
        if (auto restored = put_copy_back(copies->folder.get(), *chosen, paths.database);
            !restored) {
            return std::unexpected(restored.error());
        }
        done.restored = *chosen;
    }
    return done;
}

} // namespace quillamo::learner_data
