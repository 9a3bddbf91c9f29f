/*
 * Evaluates written calculations in doubles under three separate grammars. evaluate_expression
 * normalises the text, checks its characters and runs a recursive descent parser over it;
 * evaluate_plus_minus filters the text itself and adds up terms in one loop;
 * evaluate_binary_operation normalises, splits at one operator and leaves both numbers to
 * parse_f64. They share the white space filter and the finite check, and a failure at any step is
 * passed up as an empty optional.
 */
#include "lessons/expression.hpp"

#include "base/unicode.hpp"
#include "lessons/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <unicode/utf8.h>

namespace quillamo::lessons {

namespace {

// Bounds the call stack: each open parenthesis adds a round of factor, expression and term calls.
constexpr int max_nesting_depth = 200;

// Hands each scalar value of UTF-8 `text` that is not Unicode white space, with
// its bytes, to `on_scalar` (an ill-formed sequence comes as a negative value
// with the bytes it spans) until `on_scalar` answers false; false then.
template <typename on_scalar_fn>
bool each_non_space_scalar(std::string_view text, on_scalar_fn on_scalar)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    while (i < length) {
        const std::int64_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence it reads, which is why the start was saved first. It
        // also moves on over ill-formed bytes, so the loop always ends.
        U8_NEXT(bytes, i, length, c);
        // The sign test comes first because a negative c would turn into a huge code point in the
        // cast.
        if (c >= 0 && is_unicode_whitespace(static_cast<char32_t>(c))) {
            continue;
        }
        if (!on_scalar(c, text.substr(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(i - start)))) {
            return false;
        }
    }
    return true;
}

// Applied after each operation of the parser, so an infinity cannot go on to become NaN (as
// infinity minus infinity would) or vanish in a later division.
std::optional<double> finite(double v)
{
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// The decimal value of a run of ASCII digits, as a double.
std::optional<double> digit_run_value(std::string_view digits)
{
    double value = 0.0;
    // from_chars ignores the locale. A run too long for a double, such as 400 nines, comes back as
    // an error and not as infinity.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return finite(value);
}

// Recursive descent over the normalised text, one character of look-ahead.
class expression_parser {
public:
    // Keeps a view, so the text must outlive the parser.
    explicit expression_parser(std::string_view s) : m_s(s) {}

    std::optional<double> parse_all()
    {
        const auto value = expression();
        // A leftover means malformed text: "1+2)" yields 3 but stops before the ")".
        if (!value || m_pos != m_s.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    // Folds from the left, so 10-2-3 is (10-2)-3 = 5. Products are complete before they are added
    // because the operands come from term. A non-finite step empties value, which ends the loop
    // and is returned.
    std::optional<double> expression()
    {
        auto value = term();
        while (value && (peek() == '+' || peek() == '-')) {
            const char op = m_s[m_pos++];
            const auto rhs = term();
            if (!rhs) {
                return std::nullopt;
            }
            value = finite(op == '+' ? *value + *rhs : *value - *rhs);
        }
        return value;
    }

    std::optional<double> term()
    {
        auto value = factor();
        while (value && (peek() == '*' || peek() == '/')) {
            const char op = m_s[m_pos++];
            const auto rhs = factor();
            if (!rhs || (op == '/' && *rhs == 0.0)) {
                return std::nullopt;
            }
            value = finite(op == '*' ? *value * *rhs : *value / *rhs);
        }
        return value;
    }

    // Takes a parenthesised expression or a digit run. There is no case for a sign, so "-3" and
    // "2*(-3)" fail for want of a digit.
    std::optional<double> factor()
    {
        if (peek() == '(') {
            // Tested before descending, so over-deep text is refused without using more stack.
            if (m_depth >= max_nesting_depth) {
                return std::nullopt;
            }
            ++m_pos;
            ++m_depth;
            const auto value = expression();
            // m_depth counts parentheses open now, not all those seen: "(1)+(2)" never goes above
            // 1.
            --m_depth;
            if (!value || peek() != ')') {
                return std::nullopt;
            }
            ++m_pos;
            return value;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_s.size() && is_digit(m_s[m_pos])) {
            ++m_pos;
        }
        if (m_pos == start) {
            return std::nullopt;
        }
        return digit_run_value(m_s.substr(start, m_pos - start));
    }

    // '\0' stands for the end; it cannot be mistaken for text because evaluate_expression admits
    // no such character.
    char peek() const { return m_pos < m_s.size() ? m_s[m_pos] : '\0'; }

    std::string_view m_s;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

std::string normalize_operators(std::string_view text)
{
    std::string out;
    // Enough for the whole result: each scalar is dropped, copied or replaced by a single byte.
    out.reserve(text.size());
    each_non_space_scalar(text, [&out](UChar32 c, std::string_view bytes) {
        if (c == ':' || c == 0x00F7) { // ÷
            out += '/';
        } else if (c == 'x' || c == 'X' || c == 0x00D7) { // ×
            out += '*';
        } else {
            // Ill-formed bytes arrive with a negative c, match no operator and are copied
            // unchanged.
            out.append(bytes);
        }
        return true;
    });
    return out;
}

std::optional<double> evaluate_expression(std::string_view text)
{
    const std::string s = normalize_operators(text);
    if (s.empty()) {
        return std::nullopt;
    }
    // Letters, decimal separators and typographic dashes are refused here, before any parsing.
    for (const char c : s) {
        if (!(is_digit(c) || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' ||
              c == '/')) {
            return std::nullopt;
        }
    }
    return expression_parser(s).parse_all();
}

std::optional<double> evaluate_plus_minus(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    const bool only_signs_and_digits =
        each_non_space_scalar(text, [&s](UChar32 c, std::string_view bytes) {
            // An ill-formed sequence has a negative c and is refused like any other character.
            if (!(c == '+' || c == '-' || (c >= '0' && c <= '9'))) {
                return false;
            }
            s += bytes;
            return true;
        });
    if (!only_signs_and_digits) {
        return std::nullopt;
    }
    // term (("+" | "-") term)*, every term a non-empty digit run.
    double total = 0.0;
    // The first term is added to zero, so it needs no special case: "0-5" runs as 0 + 0, then - 5.
    char sign = '+';
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = pos;
        while (pos < s.size() && is_digit(s[pos])) {
            ++pos;
        }
        if (pos == start) {
            return std::nullopt; // empty term (also the empty text)
        }
        const auto term = digit_run_value(std::string_view(s).substr(start, pos - start));
        if (!term) {
            return std::nullopt;
        }
        total = sign == '+' ? total + *term : total - *term;
        if (pos == s.size()) {
            // One check at the end is enough: each term is finite, so a total that has become
            // infinite stays infinite.
            return finite(total);
        }
        // The filter left nothing but signs and digits, so this is "+" or "-". After a trailing
        // sign, as in "7+", the next round finds an empty term.
        sign = s[pos++];
    }
}

std::optional<double> evaluate_binary_operation(std::string_view text)
{
    const std::string s = normalize_operators(text);
    if (s.empty()) {
        return std::nullopt;
    }
    // Skip the first character (a whole code point), so a leading sign belongs to the number.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto length = static_cast<std::int64_t>(s.size());
    std::int64_t first_end = 0;
    UChar32 first = 0;
    U8_NEXT(bytes, first_end, length, first);
    // Takes the leftmost operator whatever its precedence. "3--2" splits at the first "-" and
    // leaves "-2" on the right; "1+2+3" leaves "2+3", which is not a number.
    const std::size_t op_pos = s.find_first_of("*+-/", static_cast<std::size_t>(first_end));
    if (op_pos == std::string::npos) {
        return std::nullopt;
    }
    const auto lhs = parse_f64(std::string_view(s).substr(0, op_pos));
    const auto rhs = parse_f64(std::string_view(s).substr(op_pos + 1));
    if (!lhs || !rhs) {
        return std::nullopt;
    }
    switch (s[op_pos]) {
    case '+':
        return finite(*lhs + *rhs);
    case '-':
        return finite(*lhs - *rhs);
    case '*':
        return finite(*lhs * *rhs);
    // Just "/" is left, since the search matched one of four characters.
    default:
        if (*rhs == 0.0) {
            return std::nullopt;
        }
        return finite(*lhs / *rhs);
    }
}

} // namespace quillamo::lessons
