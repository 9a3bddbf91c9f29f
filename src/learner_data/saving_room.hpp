#pragma once

// Whether the learner's saves can reach the disk: room and write access
// where the web view keeps its storage.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

enum class saving { ok, disk_full, read_only };

// "ok", "disk_full", "read_only": the names the page is answered.
std::string_view saving_name(saving state);

// The free space the window needs before it opens the learner's storage, and
// the least with which running saves still count as stored: below it the
// write-ahead log could not grow to the size at which SQLite folds it back
// into the database (1000 pages of 4 KiB).
inline constexpr std::uint64_t opening_room_bytes = 16 * 1024 * 1024;
inline constexpr std::uint64_t running_room_bytes = 4 * 1024 * 1024;

struct room_report {
    saving state = saving::ok;
    std::string reason;           // what was found, for the log; empty when ok
    std::filesystem::path folder; // the folder judged (of the file judged, for a file)
    std::uint64_t free_bytes = 0; // free for unprivileged users there, once known
};

// How a failed write is judged: ENOSPC and EDQUOT mean the disk is full,
// every other failure that the folder cannot be written.
saving saving_after_error(int err);

// Checks the folder of the database (or, while it is not made yet, its
// nearest existing parent; below the data home a link counts as not made,
// as the storage gate puts it aside): a read-only file system, the space
// free for unprivileged users against `min_free`, a probe write that leaves
// nothing behind, and, for those present, that the database and its "-wal"
// and "-shm" files open for writing. Writes nothing when the space is short.
// `injected`, for tests of the callers, makes statvfs report no free space
// (disk_full) or the probe fail as on a read-only file system (read_only).
room_report check_room(const store_paths& paths, std::uint64_t min_free,
                       saving injected = saving::ok);

} // namespace quillamo::learner_data
