#pragma once

// The copies kept for a record the page may have to put back. Only the
// page's reader can tell whether a record reads whole, so a record whose
// text changed since the newest earlier copy, where it was a JSON object,
// or that is gone since, pins that copy: the keep rule does not drop it
// while the store holds the new text under the record's key (or still lacks
// the key), or any text under a key the page kept the record's texts aside
// in. Every change pins the copy before it, so the same damage again after
// play keeps the copy that holds that play: a key's older pins whose text is
// back in place stay beside the new one, while those kept only aside give
// way. Pins on most_pinned_copies copies at most, whatever the number of
// records: the copies kept are the keep rule's three and those few, seven at
// most, as a pinned copy need not be one the keep rule keeps.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learner_data/copies_files.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

class store_connection;
struct store_copy;

struct copy_pin {
    std::string copy; // the copy's file name in the copies folder
    std::string key;  // the record
    // Of the record's text found at the start that pinned it; a record gone
    // is taken as the empty text, as the page keeps an absent record aside.
    std::string damaged_sha256;

    bool operator==(const copy_pin&) const = default;
};

// The pins file in the copies folder.
inline constexpr std::string_view pins_file_name = "kept-copies.json";

// The copies pins keep at most. The newest pin of each key comes first, and
// of those the pins of the records the page has yet to read, then those
// whose text the page kept aside, then those whose new text has stood in
// place at the fewest starts (the page has read it whole at every start
// since); a key's older pins come after them in the same order, and pins
// past the bound go.
inline constexpr std::size_t most_pinned_copies = 4;

// The pins in the open copies folder `folder`; none when the file is missing.
std::expected<std::vector<copy_pin>, copies_file_fault> read_pins(int folder);
// Writes the pins whole (write_copies_file), over whatever is at that name;
// answers where a folder there went.
std::expected<std::optional<std::string>, std::string>
write_pins(int folder, const std::vector<copy_pin>& pins);

// Whether the record under `key` that held `before` in a copy pins that copy
// when its text changes: it held a JSON object there, and is no record the
// page kept aside (keys holding ":unreadable:").
bool pins_on_change(std::string_view key, std::string_view before);

// The pins after this start, whose fresh copy (open as `store`) is in the
// open folder `folder` beside the copies of the series `earlier` (newest
// first, the fresh one left out): a pin stays while its copy is one of them
// and the fresh copy holds its text (one trailing space ignored) under its
// key (a key it lacks holding the empty text), or holds any text under a key
// kept aside ("<key>:unreadable:<time>"). Each record whose text changed, or
// that is gone, since `compared` (the newest of `earlier`) pins `compared`
// (a space put after the text or taken away is no change), beside the pins
// of its key whose text is in place. Then the pins are bounded
// (most_pinned_copies), and listed oldest copy first: a release that kept
// one pin a key keeps the last of a key it reads, the newest.
std::expected<std::vector<copy_pin>, std::string>
pins_after_copy(store_connection& store, int folder, const std::vector<store_copy>& earlier,
                const std::optional<store_copy>& compared, const std::vector<copy_pin>& pins);

// A copy kept for a record, as the page names it.
struct pinned_copy {
    std::string key;
    std::filesystem::path folder;
    std::int64_t taken_at_ms = 0;
};

// The copies pinned now, in the order of their pins; none when the copies
// folder is missing or a link, or the pins cannot be read.
std::vector<pinned_copy> pinned_copies(const store_paths& paths);

} // namespace quillamo::learner_data
