/*
 * Writes the request texts for three kinds of picture prompt by filling the slots of a template
 * and adding a line feed. The bar-model text needs a step before that: bar_model_facts_sentence
 * packs each part into a segment and passes both to compare_facts or part_whole_facts, and the
 * finished sentence fills the @FACTS@ slot. Values are widened to 128 bits on the way, so totals
 * and differences are computed without overflow.
 */
#include "generation/picture_prompts.hpp"

#include <array>

#include <fmt/format.h>

#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"

namespace quillamo::generation {

namespace {

// Sums and differences of two 64-bit values always fit here.
__extension__ using wide_int = __int128;

// Takes digits from the low end and inserts each at the front. Remainders of a negative value are
// zero or negative in C++, so each digit is negated instead of the whole value, which keeps even
// the lowest wide_int in range: -305 yields -5, 0, -3, then "305", then "-305". The do-while makes
// 0 come out as "0".
std::string decimal(wide_int value)
{
    const bool negative = value < 0;
    std::string digits;
    do {
        const auto digit = static_cast<int>(value % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (negative ? -digit : digit)));
        value /= 10;
    } while (value != 0);
    return negative ? "-" + digits : digits;
}

// The label is a view of the caller's text, so a segment must not outlive the call that made it.
struct segment {
    std::string_view label;
    wide_int value;
    bool hidden;
};

// A hidden part gets a "?" in place of its number.
std::string clause(const segment& part)
{
    if (part.hidden) {
        return fmt::format("đoạn '{}' để trống/đánh dấu '?' (số chưa biết)", part.label);
    }
    return fmt::format("đoạn '{}' ghi rõ số thật {}", part.label, decimal(part.value));
}

std::string part_whole_facts(const segment& a, const segment& b, bool whole_hidden)
{
    // Computed from the parts, never taken from the caller's answer. The equation at the end
    // prints both parts and this total in each case, even when one of them is hidden above.
    const wide_int total = a.value + b.value;
    const std::string top =
        whole_hidden ? "Đoạn trên (Tổng) để trống/đánh dấu '?' (số chưa biết)."
                     : fmt::format("Đoạn trên (Tổng) ghi rõ số thật {}.", decimal(total));
    return fmt::format(
        "Vẽ 1 sơ đồ đoạn thẳng dạng 'tổng - phần': {} Bên dưới là 2 đoạn nối liền nhau bắt đầu từ "
        "CÙNG điểm bên trái với đoạn trên (căn trái thẳng hàng): {}, {}. 2 đoạn bên dưới ghép lại "
        "phải dài ĐÚNG BẰNG đoạn trên, căn trái thẳng hàng và bắt đầu từ cùng 1 điểm với đoạn "
        "trên. Bên dưới sơ đồ ghi rõ phép tính '{} + {} = {}' (dùng đúng chữ số, KHÔNG đánh vần "
        "chữ).",
        top, clause(a), clause(b), decimal(a.value), decimal(b.value), decimal(total));
}

std::string compare_facts(const segment& a, const segment& b, std::string_view unknown,
                          std::int64_t answer)
{
    // Both lines must use the same comparison. With 6 and 6, a counts as longer and b as shorter;
    // a strict test in just one of them would pick the same segment twice.
    const segment& longer = a.value >= b.value ? a : b;
    const segment& shorter = a.value >= b.value ? b : a;
    std::string hidden_cell;
    if (unknown == "part_a" || unknown == "part_b") {
        hidden_cell =
            fmt::format("Đoạn '{}' để trống/đánh dấu '?' (số chưa biết), đoạn kia ghi rõ số thật.",
                        unknown == "part_a" ? a.label : b.label);
    } else {
        hidden_cell = fmt::format(
            "Cả 2 đoạn đều ghi rõ số thật ('{}': {}, '{}': {}). Phần dôi ra ở cuối đoạn dài hơn "
            "(phần mà đoạn ngắn hơn không có) được tô màu nổi bật và đánh dấu '?': đó là số "
            "hơn/kém cần tìm.",
            a.label, decimal(a.value), b.label, decimal(b.value));
    }
    // Subtracting in longer-shorter order keeps the difference at zero or above. The closing list
    // keeps the caller's order instead: parts 4 and 7 with answer 3 give a difference of 3 and the
    // list "4, 7, 3".
    return fmt::format(
        "Vẽ ĐÚNG 2 đoạn thẳng nằm ngang song song, bắt đầu từ CÙNG 1 điểm bên trái (căn trái thẳng "
        "hàng, KHÔNG được lệch). Đoạn '{}' dài hơn (giá trị thật {}), đoạn '{}' ngắn hơn (giá trị "
        "thật {}) và kết thúc sớm hơn, chênh lệch đúng {} đơn vị so với đoạn kia. {} Bên dưới sơ "
        "đồ ghi rõ phép tính so sánh liên quan tới các số {}, {}, {} (dùng đúng dấu +/- phù hợp, "
        "KHÔNG đánh vần chữ).",
        longer.label, decimal(longer.value), shorter.label, decimal(shorter.value),
        decimal(longer.value - shorter.value), hidden_cell, decimal(a.value), decimal(b.value),
        decimal(answer));
}

} // namespace

std::string bar_model_facts_sentence(std::string_view part_a_label, std::string_view part_b_label,
                                     std::string_view model, std::int64_t part_a,
                                     std::int64_t part_b, std::string_view unknown,
                                     std::int64_t answer)
{
    const segment a{part_a_label, part_a, unknown == "part_a"};
    const segment b{part_b_label, part_b, unknown == "part_b"};
    if (model == "compare") {
        return compare_facts(a, b, unknown, answer);
    }
    // Since `unknown` can match at most one part, exactly one of the three cells is hidden:
    // "part_a" shows the total, while "whole", "difference" or an empty text hides it.
    return part_whole_facts(a, b, !a.hidden && !b.hidden);
}

std::string build_bar_model_prompt(std::string_view part_a_label, std::string_view part_b_label,
                                   std::string_view audio, std::string_view model,
                                   std::int64_t part_a, std::int64_t part_b,
                                   std::string_view unknown, std::int64_t answer)
{
    const std::string facts = bar_model_facts_sentence(part_a_label, part_b_label, model, part_a,
                                                       part_b, unknown, answer);
    const std::array slots = {
        prompt_slot{"@AUDIO@", audio},
        prompt_slot{"@PART_A_LABEL@", part_a_label},
        prompt_slot{"@PART_B_LABEL@", part_b_label},
        prompt_slot{"@FACTS@", facts},
    };
    return fill_slots(bar_model_image_prompt_template(), slots) + "\n";
}

std::string build_doc_can_image_prompt(std::string_view audio)
{
    const std::array slots = {prompt_slot{"@AUDIO@", audio}};
    return fill_slots(doc_can_image_prompt_template(), slots) + "\n";
}

std::string build_kham_pha_image_prompt(std::string_view audio, std::string_view visual)
{
    const std::array slots = {prompt_slot{"@AUDIO@", audio}, prompt_slot{"@VISUAL@", visual}};
    return fill_slots(kham_pha_image_prompt_template(), slots) + "\n";
}

} // namespace quillamo::generation
