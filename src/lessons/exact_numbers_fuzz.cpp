// libFuzzer target: the decimal and fraction readers and their arithmetic,
// on two texts separated by a newline. Properties: a value printed and read
// back is the same value (the same digits and scale, the same numerator and
// denominator); a sum minus one term gives the other; results of fraction
// arithmetic are reduced.

#include "fuzz_input.hpp"
#include "lessons/decimal.hpp"
#include "lessons/fraction.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

using quillamo::fuzz::check;
using quillamo::lessons::decimal;
using quillamo::lessons::fraction;

void check_round_trip(const decimal& d)
{
    const auto back = decimal::parse(decimal::to_string(d));
    // Stricter than cmp, which would accept (25, 1) for (250, 2).
    check(back && back->mantissa == d.mantissa && back->scale == d.scale);
}

void check_round_trip(const fraction& f)
{
    // An optional without a value differs from any fraction, so a printed text that cannot be read
    // back fails here too.
    check(fraction::parse(fraction::to_string(f)) == f);
}

// An absent result passes, since arithmetic may refuse; only a given one is judged.
void check_reduced(const std::optional<fraction>& f)
{
    if (f) {
        check_round_trip(*f);
        check(f->denominator > 0 && quillamo::lessons::gcd(f->numerator, f->denominator) == 1);
    }
}

void check_decimals(decimal a, decimal b, std::uint32_t places)
{
    check_round_trip(a);
    // 0 <=> x turns less into greater and back, so swapping the operands must mirror the ordering.
    check(decimal::cmp(a, b) == (0 <=> decimal::cmp(b, a)));
    if (const auto sum = decimal::add(a, b)) {
        check_round_trip(*sum);
        const auto back = decimal::sub(*sum, b);
        // Compared by value because the scale may have grown: 2.5 + 0.50 is 3.00, and taking 0.50
        // away leaves 2.50. The way back may also overflow where the sum did not, as with 1 and
        // -0.9200000000000000000.
        check(!back || decimal::cmp(*back, a) == 0);
    }
    if (const auto product = decimal::mul(a, b)) {
        check_round_trip(*product);
    }
    if (const auto quotient = decimal::div(a, b, places)) {
        check_round_trip(*quotient);
    }
    const decimal rounded = decimal::round(a, places);
    check_round_trip(rounded);
    check(rounded.scale <= std::max(places, a.scale));
    // Both directions, with ±20 going past 10^18, the largest power of ten in 64 bits.
    for (const std::int32_t k : {-20, -3, 0, 2, 20}) {
        if (const auto scaled = decimal::scale_by_pow10(a, k)) {
            check_round_trip(*scaled);
        }
    }
}

void check_fractions(fraction a, fraction b)
{
    check_round_trip(a);
    const auto ab = fraction::cmp(a, b);
    const auto ba = fraction::cmp(b, a);
    // Both orders must give an answer, not just agree.
    check(ab && ba && *ab == (0 <=> *ba));
    const auto sum = fraction::add(a, b);
    check_reduced(sum);
    if (sum) {
        const auto back = fraction::sub(*sum, b);
        check(!back || fraction::cmp(*back, a) == std::strong_ordering::equal);
    }
    check_reduced(fraction::sub(a, b));
    check_reduced(fraction::mul(a, b));
    // b may be zero, in which case an absent quotient is accepted.
    check_reduced(fraction::div(a, b));
    check_reduced(fraction::reduce(a.numerator, a.denominator));
    (void)quillamo::lessons::lcm(a.numerator, b.denominator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    const auto cut = text.find('\n');
    const std::string_view first = text.substr(0, cut);
    // Without a newline the whole text serves as both operands.
    const std::string_view second = cut == std::string_view::npos ? first : text.substr(cut + 1);
    // Gives 0 to 23 places, so a first byte of 50 gives 2. The size test keeps data[0] from being
    // read on empty input.
    const std::uint32_t places = size == 0 ? 0 : data[0] % 24;

    const auto da = decimal::parse(first);
    const auto db = decimal::parse(second);
    if (da && db) {
        check_decimals(*da, *db, places);
    } else if (da) {
        // An unreadable second text does not waste the input: the first is paired with itself.
        check_decimals(*da, *da, places);
    }
    const auto fa = fraction::parse(first);
    const auto fb = fraction::parse(second);
    if (fa && fb) {
        check_fractions(*fa, *fb);
    } else if (fa) {
        check_fractions(*fa, *fa);
    }
    return 0;
}
