// libFuzzer target: the expression and quantity evaluators on any item text.
// Property: every value they give is finite.

#include "fuzz_input.hpp"
#include "lessons/expression.hpp"
#include "lessons/quantity.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using namespace quillamo::lessons;

void check_finite(std::optional<double> value)
{
    quillamo::fuzz::check(!value || std::isfinite(*value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    (void)normalize_operators(text);
    check_finite(evaluate_expression(text));
    check_finite(evaluate_plus_minus(text));
    check_finite(evaluate_binary_operation(text));
    check_finite(evaluate_quantity(text));
    for (const auto table :
         {std::span<const unit_row>(length_units), std::span<const unit_row>(mass_units),
          std::span<const unit_row>(time_units), std::span<const unit_row>(area_units),
          std::span<const unit_row>(volume_units)}) {
        check_finite(evaluate_compound_quantity(text, table));
    }
    if (const auto split = split_number_and_unit(text)) {
        check_finite(split->value);
        // The rest is the input's own tail.
        quillamo::fuzz::check(split->rest.data() + split->rest.size() == text.data() + text.size());
    }
    (void)parse_comma_number(text);
    return 0;
}
