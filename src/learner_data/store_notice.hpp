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

// The notice kept in `file`, read without following a link and no further
// than notice_file_limit; nothing when there is no file. Fails with what is
// wrong with a file that is no notice: a link or not a regular file, larger
// than the limit, unreadable, or not a notice. A notice of an earlier
// release, without "cause", is of a damaged store.
std::expected<std::optional<store_notice>, std::string>
read_notice(const std::filesystem::path& file);

// The notice to tell the family: read_notice's, where a file that is no
// notice is kept aside (see put_aside) so that it is read no more, and
// nothing is told. The cost does not grow with the file.
std::optional<store_notice> notice_to_tell(const std::filesystem::path& file, std::int64_t now_ms);

// Keeps `notice` in `file` (written whole, 0600), in place of any older one.
std::expected<void, std::string> record_notice(const std::filesystem::path& file,
                                               const store_notice& notice);

// Forgets the notice in `file` when its id is `id`; another id, or a file
// that is no notice, changes nothing.
std::expected<void, std::string> forget_notice(const std::filesystem::path& file,
                                               std::string_view id);

} // namespace quillamo::learner_data
