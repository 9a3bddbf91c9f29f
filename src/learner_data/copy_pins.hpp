#pragma once

// The copies kept from before a record was found damaged: the page keeps a
// damaged record's text aside and tells the family, and the copy taken
// before the damage is the one that still holds the record whole, so the
// keep rule does not drop it for as long as the damaged text is kept.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

class store_connection;
struct store_copy;

struct copy_pin {
    std::string copy;           // the copy's file name in the copies folder
    std::string key;            // the record found damaged
    std::string damaged_sha256; // of the damaged text

    bool operator==(const copy_pin&) const = default;
};

// The pins file in the copies folder.
inline constexpr std::string_view pins_file_name = "kept-copies.json";

// The pins in the open copies folder `folder`; none when the file is
// missing, damaged or of another form.
std::vector<copy_pin> read_pins(int folder);
// Writes the pins atomically (0600).
std::expected<void, std::string> write_pins(int folder, const std::vector<copy_pin>& pins);

// Whether `after` is a damage of the record that held `before`: a JSON
// object then, now anything else (cut, emptied, zeroed). The page's copies
// kept aside (keys holding ":unreadable:") are never damaged records.
bool is_record_damage(std::string_view key, std::string_view before, std::string_view after);

// The pins after this start, whose fresh copy `fresh` (open as `store`) is
// in the open folder `folder` beside the copies `earlier` (newest first, the
// fresh one left out): a pin stays while its copy is there and the store
// holds its damaged text (ignoring one trailing space) under its key or one
// of its keys kept aside; each record damaged since the newest earlier copy
// pins that copy.
std::expected<std::vector<copy_pin>, std::string>
pins_after_copy(store_connection& store, int folder, const std::vector<store_copy>& earlier,
                const std::vector<copy_pin>& pins);

// A copy kept from before a damage, as the page names it.
struct pinned_copy {
    std::string key;
    std::filesystem::path folder;
    std::int64_t taken_at_ms = 0;
};

// The copies pinned now, in the order of their pins; none when the copies
// folder is missing or a link.
std::vector<pinned_copy> pinned_copies(const store_paths& paths);

} // namespace quillamo::learner_data
