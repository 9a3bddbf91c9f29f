#pragma once

// Expression evaluation: written calculations of the item texts ("12 + 5 - 3",
// "(8 - 2) × 3 : 2", "2.5x4") evaluated in doubles. Each function gives a finite value or
// std::nullopt; none says why it failed.

#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// Copy without Unicode white space; ":" and "÷" become "/", "x", "X" and "×" become "*".
std::string normalize_operators(std::string_view text);

// Whole numbers, + - * / (also x X × : ÷) and parentheses, usual precedence, left to right;
// no unary minus, no decimals. None for a malformed text, a division by zero, parentheses
// nested deeper than 200, or any non-finite intermediate value.
std::optional<double> evaluate_expression(std::string_view text);

// A chain of whole numbers joined by "+" and "-" (white space ignored): "12 + 5 - 3" gives 14;
// "+7", "7+", "7+-1", "7 * 2" give none.
std::optional<double> evaluate_plus_minus(std::string_view text);

// One operation "number op number" on the normalised text: the first of * + - / at character
// position 1 or later splits it; both sides read as decimal floating-point numbers.
// "-3+5" gives 2, "3--2" gives 5, "6 : 0" and "1+2+3" give none.
std::optional<double> evaluate_binary_operation(std::string_view text);

} // namespace quillamo::lessons
