#include "learner_data/copy_pins.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "base/atomic_write.hpp"
#include "base/open_beneath.hpp"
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

std::optional<std::string> read_small_file(int folder, std::string_view name)
{
    const auto file = open_beneath(folder, std::string(name), O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (!file || ::fstat(file->get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > largest_pins_file) {
        return std::nullopt;
    }
    std::string text;
    const auto read = read_chunks(file->get(), [&text](std::span<const std::byte> bytes) {
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return text.size() <= largest_pins_file
                   ? std::expected<void, std::string>()
                   : std::expected<void, std::string>(std::unexpected("too large"));
    });
    return read ? std::optional(std::move(text)) : std::nullopt;
}

// Whether `text` is the damaged text of `pin`, or that text with one space after it.
bool holds_damage(const copy_pin& pin, std::string_view text)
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

} // namespace

std::vector<copy_pin> read_pins(int folder)
{
    const auto text = read_small_file(folder, pins_file_name);
    if (!text) {
        return {};
    }
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    const auto listed = document.is_object() ? document.find("pins") : document.end();
    if (listed == document.end() || !listed->is_array()) {
        return {};
    }
    std::vector<copy_pin> pins;
    for (const auto& entry : *listed) {
        auto pin = pin_of(entry);
        if (!pin) {
            return {};
        }
        pins.push_back(std::move(*pin));
    }
    return pins;
}

std::expected<void, std::string> write_pins(int folder, const std::vector<copy_pin>& pins)
{
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    for (const auto& pin : pins) {
        listed.push_back(
            {{"copy", pin.copy}, {"key", pin.key}, {"damaged_sha256", pin.damaged_sha256}});
    }
    const nlohmann::ordered_json document = {{"pins", std::move(listed)}};
    return atomic_write_in(folder, pins_file_name, document.dump(), pins_mode);
}

bool is_record_damage(std::string_view key, std::string_view before, std::string_view after)
{
    return key.find(aside_infix) == std::string_view::npos && is_json_object(before) &&
           !is_json_object(after);
}

std::expected<std::vector<copy_pin>, std::string>
pins_after_copy(store_connection& store, int folder, const std::vector<store_copy>& earlier,
                const std::vector<copy_pin>& pins)
{
    std::vector<copy_pin> kept;
    for (const auto& pin : pins) {
        const bool copy_there = std::ranges::any_of(
            earlier, [&pin](const store_copy& copy) { return copy.file.filename() == pin.copy; });
        if (!copy_there) {
            continue;
        }
        const auto texts = store.texts_at(pin.key, pin.key + std::string(aside_infix));
        if (!texts) {
            return std::unexpected(texts.error());
        }
        if (std::ranges::any_of(*texts,
                                [&pin](const std::string& t) { return holds_damage(pin, t); })) {
            kept.push_back(pin);
        }
    }
    if (earlier.empty()) {
        return kept;
    }
    const auto newest = earlier.front().file.filename();
    auto compared = store.each_changed_record(
        folder, newest,
        [&](const std::string& key, const std::string& before, const std::string& after) {
            if (is_record_damage(key, before, after)) {
                copy_pin pin{newest.string(), key, sha256_hex(after)};
                if (std::ranges::find(kept, pin) == kept.end()) {
                    kept.push_back(std::move(pin));
                }
            }
        });
    if (!compared) {
        return std::unexpected(compared.error());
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
    for (const auto& pin : read_pins(there->folder.get())) {
        const auto copy = std::ranges::find_if(
            there->copies, [&pin](const store_copy& c) { return c.file.filename() == pin.copy; });
        if (copy != there->copies.end()) {
            pinned.push_back({pin.key, paths.copies, copy->taken_at_ms});
        }
    }
    return pinned;
}

} // namespace quillamo::learner_data
