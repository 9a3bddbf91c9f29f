#pragma once

// The copies kept for a record the page may have to put back. Only the
// page's reader can tell whether a record reads whole, so a record whose
// text changed since the newest earlier copy, where it was a JSON object,
// pins that copy: the keep rule does not drop it while the store holds the
// new text under the record's key, or any text under a key the page kept
// the record's texts aside in. One pin a key at most (a newer pin of a key replaces one kept only
// aside), so the copies kept are the keep rule's and at most one for each
// record key.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

class store_connection;
struct store_copy;

struct copy_pin {
    std::string copy;           // the copy's file name in the copies folder
    std::string key;            // the record
    std::string damaged_sha256; // of the record's text found at the start that pinned it

    bool operator==(const copy_pin&) const = default;
};

// The pins file in the copies folder.
inline constexpr std::string_view pins_file_name = "kept-copies.json";

// Why the pins file could not be read whole.
enum class pins_fault_kind {
    failed,  // a system call failed (descriptors used up, an I/O error): it may read next time
    foreign, // it is no pins file: over its size bound, not JSON, another form, a link, no file
};
struct pins_fault {
    pins_fault_kind kind = pins_fault_kind::failed;
    std::string reason;
};

// The pins in the open copies folder `folder`; none when the file is missing.
std::expected<std::vector<copy_pin>, pins_fault> read_pins(int folder);
// Writes the pins atomically (0600), over whatever is at that name; a folder
// there is moved aside (atomic_write_in_over_folder), whose new name it answers.
std::expected<std::optional<std::string>, std::string>
write_pins(int folder, const std::vector<copy_pin>& pins);

// Whether the record under `key` that held `before` in a copy pins that copy
// when its text changes: it held a JSON object there, and is no record the
// page kept aside (keys holding ":unreadable:").
bool pins_on_change(std::string_view key, std::string_view before);

// The pins after this start, whose fresh copy `fresh` (open as `store`) is
// in the open folder `folder` beside the copies `earlier` (the fresh one
// left out): a pin stays while its copy is there and the fresh copy holds
// its text (one trailing space ignored) under its key, or holds any text
// under a key kept aside ("<key>:unreadable:<time>"). Each record whose text changed
// since `compared` (the newest earlier copy this start orders with its own)
// pins `compared`, unless a pin of its key stays with its text in place.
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
