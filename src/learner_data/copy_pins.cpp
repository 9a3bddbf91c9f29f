#include "learner_data/copy_pins.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "base/sha256.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

namespace {

// Far more than pins of every record a family keeps.
constexpr std::size_t largest_pins_file = 1024 * 1024;
constexpr std::size_t digest_length = 64;
constexpr std::string_view aside_infix = ":unreadable:";

bool is_digest(const std::string& text)
{
    return text.size() == digest_length && std::ranges::all_of(text, [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0 || (c >= 'a' && c <= 'f');
           });
}

std::optional<copy_pin> pin_of(const nlohmann::json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto text = [&entry](const char* field) -> std::optional<std::string> {
        const auto found = entry.find(field);
        return found != entry.end() && found->is_string() ? std::optional(found->get<std::string>())
                                                          : std::nullopt;
    };
    auto copy = text("copy");
    auto key = text("key");
    auto digest = text("damaged_sha256");
    if (!copy || !read_copy_name(*copy) || !key || !digest || !is_digest(*digest)) {
        return std::nullopt;
    }
    return copy_pin{std::move(*copy), std::move(*key), std::move(*digest)};
}

copies_file_fault foreign_pins(std::string reason)
{
    return {copies_file_fault_kind::foreign, std::move(reason)};
}

// Whether `text` is the text of `pin`, or that text with one space after it.
bool holds_pinned_text(const copy_pin& pin, std::string_view text)
{
    return sha256_hex(text) == pin.damaged_sha256 ||
           (text.ends_with(' ') &&
            sha256_hex(text.substr(0, text.size() - 1)) == pin.damaged_sha256);
}

bool is_json_object(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' && nlohmann::json::accept(text);
}

// Why a pin stays, the most needed first.
enum class pin_need {
    unread,     // made now: the page has yet to read the record's new text
    kept_aside, // the page keeps a text of the record aside: it found it damaged
    in_place,   // the record holds the text it was pinned for, which the page has read whole
};

struct weighed_pin {
    copy_pin pin;
    bool text_held = false; // its record holds the text it was pinned for
    pin_need need = pin_need::unread;
    std::size_t age = 0; // the place of its copy in the series, newest first

    const std::string& key() const { return pin.key; }
};

// `pins` with `pin` last, in place of one of its copy and key.
void put_pin(std::vector<weighed_pin>& pins, weighed_pin pin)
{
    std::erase_if(pins, [&pin](const weighed_pin& other) {
        return other.key() == pin.key() && other.pin.copy == pin.pin.copy;
    });
    pins.push_back(std::move(pin));
}

// Whether the texts differ only by the space a stopped re-store leaves after
// a text: the record is the same to the page's reader.
bool differ_by_a_space(std::string_view before, std::string_view after)
{
    const auto one_more = [](std::string_view longer, std::string_view shorter) {
        return longer.size() == shorter.size() + 1 && longer.ends_with(' ') &&
               longer.starts_with(shorter);
    };
    return one_more(before, after) || one_more(after, before);
}

// The pins on the most_pinned_copies copies the most needed pins name,
// oldest copy first (a release that kept one pin a key keeps the last it
// reads): the newest pin of each record first, by need, then the older pins
// of a record, so one record damaged again and again keeps no other
// record's copy out.
std::vector<copy_pin> bounded(const std::vector<weighed_pin>& pins)
{
    std::vector<std::tuple<bool, pin_need, std::size_t, const std::string*>> by_need;
    for (const auto& pin : pins) {
        const bool superseded = std::ranges::any_of(pins, [&pin](const weighed_pin& other) {
            return other.key() == pin.key() && other.age < pin.age;
        });
        by_need.emplace_back(superseded, pin.need, pin.age, &pin.pin.copy);
    }
    std::ranges::sort(by_need);
    std::set<std::string> copies;
    for (const auto& [superseded, need, age, copy] : by_need) {
        if (copies.size() < most_pinned_copies) {
            copies.insert(*copy);
        }
    }
    std::vector<const weighed_pin*> oldest_first;
    for (const auto& pin : pins) {
        if (copies.contains(pin.pin.copy)) {
            oldest_first.push_back(&pin);
        }
    }
    // At one age, in the order they came (they point into one vector).
    std::ranges::sort(oldest_first, [](const weighed_pin* a, const weighed_pin* b) {
        return a->age != b->age ? a->age > b->age : a < b;
    });
    std::vector<copy_pin> kept;
    for (const auto* pin : oldest_first) {
        kept.push_back(pin->pin);
    }
    return kept;
}

} // namespace

std::expected<std::vector<copy_pin>, copies_file_fault> read_pins(int folder)
{
    const auto text = read_copies_file(folder, pins_file_name, largest_pins_file);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (!*text) {
        return std::vector<copy_pin>{};
    }
    const auto document = nlohmann::json::parse(**text, nullptr, false);
    if (document.is_discarded()) {
        return std::unexpected(foreign_pins("not JSON"));
    }
    const auto listed = document.is_object() ? document.find("pins") : document.end();
    if (listed == document.end() || !listed->is_array()) {
        return std::unexpected(foreign_pins("no list of pins"));
    }
    std::vector<copy_pin> pins;
    for (const auto& entry : *listed) {
        auto pin = pin_of(entry);
        if (!pin) {
            return std::unexpected(foreign_pins("a pin of another form"));
        }
        pins.push_back(std::move(*pin));
    }
    return pins;
}

std::expected<std::optional<std::string>, std::string> write_pins(int folder,
                                                                  const std::vector<copy_pin>& pins)
{
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    for (const auto& pin : pins) {
        listed.push_back(
            {{"copy", pin.copy}, {"key", pin.key}, {"damaged_sha256", pin.damaged_sha256}});
    }
    const nlohmann::ordered_json document = {{"pins", std::move(listed)}};
    return write_copies_file(folder, pins_file_name, document.dump());
}

bool pins_on_change(std::string_view key, std::string_view before)
{
    return key.find(aside_infix) == std::string_view::npos && is_json_object(before);
}

std::expected<std::vector<copy_pin>, std::string>
pins_after_copy(store_connection& store, int folder, const std::vector<store_copy>& earlier,
                const std::optional<store_copy>& compared, const std::vector<copy_pin>& pins)
{
    std::vector<weighed_pin> kept;
    for (const auto& pin : pins) {
        const auto copy = std::ranges::find_if(
            earlier, [&pin](const store_copy& c) { return c.file.filename() == pin.copy; });
        const auto own = store.records_at({pin.key});
        const auto held = store.texts_at(pin.key, pin.key + std::string(aside_infix));
        if (!own || !held) {
            return std::unexpected(!own ? own.error() : held.error());
        }
        const auto& text = own->at(pin.key);
        const bool in_place = holds_pinned_text(pin, text.value_or(""));
        // The page keeps a few texts aside, dropping the oldest: a damage
        // found again and again may drop the pinned text while the copy is
        // still the only one that holds the record whole.
        const bool aside_stands = held->size() > (text ? 1U : 0U);
        if (copy == earlier.end() || (!in_place && !aside_stands &&
                                      std::ranges::none_of(*held, [&pin](const auto& held_text) {
                                          return holds_pinned_text(pin, held_text);
                                      }))) {
            continue;
        }
        put_pin(kept, {pin, in_place, aside_stands ? pin_need::kept_aside : pin_need::in_place,
                       static_cast<std::size_t>(copy - earlier.begin())});
    }
    if (compared) {
        const auto name = compared->file.filename();
        auto changes = store.each_changed_record(
            folder, name,
            [&](const std::string& key, const std::string& before,
                const std::optional<std::string>& after) {
                const auto text = after.value_or("");
                if (!pins_on_change(key, before) || differ_by_a_space(before, text)) {
                    return;
                }
                // An older pin whose text is back in place stays beside this
                // one: the same damage again may come after play that only
                // the copy compared holds, and that copy may hold the record
                // in a form the page cannot read. A pin kept only aside gives way.
                std::erase_if(kept, [&key](const weighed_pin& pin) {
                    return pin.key() == key && !pin.text_held;
                });
                put_pin(kept, {{name.string(), key, sha256_hex(text)}, true, pin_need::unread, 0});
            });
        if (!changes) {
            return std::unexpected(changes.error());
        }
    }
    return bounded(kept);
}

std::vector<pinned_copy> pinned_copies(const store_paths& paths)
{
    const auto there = open_copies(paths);
    if (!there || !there->folder.valid()) {
        return {};
    }
    std::vector<pinned_copy> pinned;
    const auto pins = read_pins(there->folder.get());
    for (const auto& pin : pins.value_or(std::vector<copy_pin>{})) {
        const auto copy = std::ranges::find_if(
            there->copies, [&pin](const store_copy& c) { return c.file.filename() == pin.copy; });
        if (copy != there->copies.end()) {
            pinned.push_back({pin.key, paths.copies, copy->taken_at_ms});
        }
    }
    return pinned;
}

} // namespace quillamo::learner_data
