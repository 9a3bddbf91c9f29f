#pragma once

// The notice of a damaged or missing store found at a start, kept in a small
// file in the data home until the family has seen it, so that a start closed
// at once tells it again at the next.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "learner_data/store_paths.hpp"
#include "learner_data/store_preparation.hpp"

namespace quillamo::learner_data {

enum class notice_cause {
    damaged, // the store did not read: kept aside, put back from a copy or not
    missing, // the store was not there: put back from a copy, nothing kept aside
};

struct store_notice {
    std::string id;
    notice_cause cause = notice_cause::damaged;
    std::optional<std::int64_t> restored_from_ms; // when the copy put back was taken
    // The folder the damaged files went to; nothing for a missing store.
    std::optional<std::filesystem::path> kept_aside_in;
};

// A notice file is a few hundred bytes; one larger than this is not ours.
inline constexpr std::size_t notice_file_limit = 16 * 1024;

// {"id", "cause": "damaged" | "missing", "restored_from_ms": number | null,
// "kept_aside_in": string | null}: the file's content and the page's answer.
nlohmann::ordered_json notice_json(const store_notice& notice);

// The notice a preparation calls for: a damaged store (put back from a copy
// or not), or a missing one put back. Its id is the time of the start, as
// the kept-aside files carry it; nothing to tell otherwise.
std::optional<store_notice> notice_for(const preparation& done, const store_paths& paths,
                                       std::int64_t now_ms);

// Why a notice file was not read.
enum class notice_fault {
    // The file itself is no notice: a link or not a regular file, larger than
    // notice_file_limit, not JSON, or JSON that is not a notice.
    not_a_notice,
    // The reading failed, not the file: no descriptor or memory left, no
    // access, a disk error. The file may be a true notice; read it again later.
    passing,
};

struct notice_read_error {
    notice_fault fault = notice_fault::passing;
    std::string reason;
};

// The notice kept in `file`, read without following a link and no further
// than notice_file_limit; nothing when there is no file. A notice of an
// earlier release, without "cause", is of a damaged store. Any integer
// restored_from_ms is read (the page tells an odd one without it); one
// beyond int64 reads as the largest.
std::expected<std::optional<store_notice>, notice_read_error>
read_notice(const std::filesystem::path& file);

// The notice to tell the family: read_notice's, or nothing. Changes nothing,
// so a run beside the program that holds the data home may call it; a file
// that is no notice, or could not be read now, tells nothing. The cost does
// not grow with the file.
std::optional<store_notice> notice_to_tell(const std::filesystem::path& file);

// For a run that holds the data home, before it records a notice: keeps a
// file that is no notice aside (see put_aside) so that it is read no more.
// A notice, a file that could not be read now, and no file are left as they
// are. Answers whether it kept one aside.
std::expected<bool, std::string> keep_aside_if_no_notice(const std::filesystem::path& file,
                                                         std::int64_t now_ms);

// Keeps `notice` in `file` (written whole, 0600), in place of any older one.
std::expected<void, std::string> record_notice(const std::filesystem::path& file,
                                               const store_notice& notice);

// Forgets the notice in `file` when its id is `id`; another id, or a file
// that is no notice, changes nothing.
std::expected<void, std::string> forget_notice(const std::filesystem::path& file,
                                               std::string_view id);

} // namespace quillamo::learner_data
