#pragma once

// Filling a prompt template's "@NAME@" slots with their values.

#include <span>
#include <string>
#include <string_view>

namespace quillamo::generation {

struct prompt_slot {
    std::string_view token; // "@NAME@"
    std::string_view value;
};

// Replaces each slot token of `text` by its value in one pass: a value is
// never searched again, so caller text holding a token stays as written.
std::string fill_slots(std::string_view text, std::span<const prompt_slot> slots);

// `names` exactly as given, joined by ", "; `when_empty` for an empty list.
std::string name_list_text(std::span<const std::string> names, std::string_view when_empty);

} // namespace quillamo::generation
