#pragma once

// The real sign between the two sides of a comparison exercise.

#include <optional>
#include <string_view>

namespace quillamo::lessons {

// "<", "=" or ">" between two sides read by evaluate_quantity; none when a
// side does not read. Measures and decimal commas are compared exactly (the
// number as a decimal times the unit's exact factor), so "1,15 m" equals
// "115 cm"; whole values compare exactly too; other values compare as doubles.
std::optional<std::string_view> comparison_sign(std::string_view left, std::string_view right);

} // namespace quillamo::lessons
