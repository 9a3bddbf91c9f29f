#pragma once

// The three kinds of figure the item kit draws; an item never mixes them in
// one row or one set of choices.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::lessons {

enum class shape_family { flat, solid, point_and_line };

// The kind of a shape_id name (exact, case-sensitive); none for other texts.
std::optional<shape_family> shape_kind(std::string_view name);

// True when every text is a shape_id and all share one kind (true when empty).
bool same_shape_kind(std::span<const std::string> names);

} // namespace quillamo::lessons
