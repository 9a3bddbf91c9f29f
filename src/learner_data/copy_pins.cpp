#include "learner_data/copy_pins.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "base/atomic_write.hpp"
#include "base/bounded_file.hpp"
#include "base/sha256.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned pins_mode = 0600;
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

pins_fault foreign_pins(std::string reason)
{
    return {pins_fault_kind::foreign, std::move(reason)};
}

// The pins file's text; nothing when there is no file.
std::expected<std::optional<std::string>, pins_fault> read_pins_text(int folder)
{
    auto text = read_bounded_file(folder, pins_file_name, largest_pins_file);
    if (!text) {
        return std::unexpected(pins_fault{text.error().kind == bounded_fault::failed
                                              ? pins_fault_kind::failed
                                              : pins_fault_kind::foreign,
                                          std::move(text.error().reason)});
    }
    return std::move(*text);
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

// `pins` with `pin` in place of the one of its key.
void put_pin(std::vector<copy_pin>& pins, copy_pin pin)
{
    std::erase_if(pins, [&pin](const copy_pin& other) { return other.key == pin.key; });
    pins.push_back(std::move(pin));
}

} // namespace

std::expected<std::vector<copy_pin>, pins_fault> read_pins(int folder)
{
    const auto text = read_pins_text(folder);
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
    return atomic_write_in_over_folder(folder, pins_file_name, document.dump(), pins_mode);
}

bool pins_on_change(std::string_view key, std::string_view before)
{
    return key.find(aside_infix) == std::string_view::npos && is_json_object(before);
}

std::expected<std::vector<copy_pin>, std::string>
pins_after_copy(store_connection& store, int folder, const std::vector<store_copy>& earlier,
                const std::optional<store_copy>& compared, const std::vector<copy_pin>& pins)
{
    std::vector<copy_pin> kept;
    std::set<std::string> in_place; // keys whose own record still holds the pinned text
    for (const auto& pin : pins) {
        const bool copy_there = std::ranges::any_of(
            earlier, [&pin](const store_copy& copy) { return copy.file.filename() == pin.copy; });
        const auto own = store.records_at({pin.key});
        const auto held = store.texts_at(pin.key, pin.key + std::string(aside_infix));
        if (!own || !held) {
            return std::unexpected(!own ? own.error() : held.error());
        }
        const auto& text = own->at(pin.key);
        // The page keeps a few texts aside, dropping the oldest: a damage
        // found again and again may drop the pinned text while the copy is
        // still the only one that holds the record whole.
        const bool aside_stands = held->size() > (text ? 1U : 0U);
        if (!copy_there ||
            (!aside_stands && std::ranges::none_of(*held, [&pin](const auto& held_text) {
                return holds_pinned_text(pin, held_text);
            }))) {
            continue;
        }
        if (text && holds_pinned_text(pin, *text)) {
            in_place.insert(pin.key);
        } else {
            in_place.erase(pin.key);
        }
        put_pin(kept, pin);
    }
    if (!compared) {
        return kept;
    }
    const auto name = compared->file.filename();
    auto changes = store.each_changed_record(
        folder, name,
        [&](const std::string& key, const std::string& before, const std::string& after) {
            // A pin of the key whose record still holds its text (or it with
            // a space after it) keeps its copy, from before this change.
            if (!in_place.contains(key) && pins_on_change(key, before)) {
                put_pin(kept, {name.string(), key, sha256_hex(after)});
            }
        });
    if (!changes) {
        return std::unexpected(changes.error());
    }
    return kept;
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
