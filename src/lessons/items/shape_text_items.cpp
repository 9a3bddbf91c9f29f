/*
 * Checks tap_shape, ghep_hinh and tap_text items and brings readable but untidy members into a
 * plain form. Each rule runs its checks in a fixed order and stops at the first failure, which it
 * returns as a filled-in message; an empty item_result accepts the item. tap_shape changes
 * nothing, ghep_hinh writes back missing_index as an integer, and tap_text writes its trimmed
 * texts before it goes on to the prompt and the clock members. A refused ghep_hinh or tap_text
 * item can therefore already be changed. No state is kept between calls.
 */
#include "lessons/items/shape_text_items.hpp"

#include "base/unicode.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/shape_kind.hpp"
#include "lessons/items/text_search.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view tap_shape_undrawable =
    R"m(item tap_shape có "audio" nhắc tới thuộc tính engine không vẽ được (từ khoá {}): {})m";
constexpr std::string_view tap_shape_trapezoid =
    R"m(item tap_shape có "audio" hỏi về "hình thang" nhưng type này CHƯA có shape id cho hình thang (chỉ vẽ được vuong/tron/tam_giac/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi) — KHÔNG được lặng lẽ thay bằng "hinh_thoi" (hình thoi, khác hẳn hình thang), phải đổi câu hỏi sang khái niệm khác hoặc dùng type khác: {})m";
// An unknown option name, an empty list and an unknown answer share this message, which prints
// both members so that the cause shows. The names are typed out by hand, so a new shape_id has to
// be added here too.
constexpr std::string_view tap_shape_not_shape_ids =
    R"m(item tap_shape có "options"/"answer" không hợp lệ (chỉ chấp nhận vuong/tron/tam_giac/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi/khoi_lap_phuong/khoi_hop_chu_nhat/khoi_tru/khoi_cau/diem/doan_thang/duong_thang/duong_cong/duong_gap_khuc/ba_diem_thang_hang/ba_diem_khong_thang_hang): options={}, answer={})m";
constexpr std::string_view tap_shape_all_alike =
    R"m(item tap_shape có "options" ({}) toàn giá trị GIỐNG HỆT NHAU — bé không có lựa chọn thật nào để phân biệt, cần ít nhất 2 hình KHÁC NHAU)m";
// Shared by tap_shape and ghep_hinh: the placeholders take the item type, the member name and the
// list, in that order.
constexpr std::string_view mixed_kinds =
    R"m(item {} trộn lẫn hình phẳng và hình khối trong cùng "{}" ({}) — không hợp lệ)m";
constexpr std::string_view ghep_hinh_pieces =
    R"m(item ghep_hinh có "pieces" không hợp lệ (cần 3-4 phần tử, mỗi phần tử là 1 ShapeId hợp lệ — xem shared/types/lesson): {})m";
constexpr std::string_view ghep_hinh_index_range =
    R"m(item ghep_hinh có "missing_index" không hợp lệ (phải trong khoảng 0..{}): {})m";
constexpr std::string_view ghep_hinh_index_not_last =
    R"m(item ghep_hinh có "missing_index" ({}) không phải vị trí cuối — ô trống phải luôn ở cuối dãy để bé đoán được hình tiếp theo dựa trên các hình đã thấy trước đó)m";
constexpr std::string_view ghep_hinh_answer_piece =
    R"m(item ghep_hinh có "answer" ({}) không khớp "pieces[missing_index]" ({}))m";
constexpr std::string_view ghep_hinh_no_pattern =
    R"m(item ghep_hinh có dãy "pieces" {} không theo quy luật lặp rõ ràng (lặp y hệt 1 hình hoặc xen kẽ đúng 2 hình) nên không suy luận được hình tiếp theo là {})m";
constexpr std::string_view ghep_hinh_options = R"m(item ghep_hinh có "options" không hợp lệ: {})m";
constexpr std::string_view tap_text_today =
    R"m(item tap_text hỏi "hôm nay" mà không nêu mốc cụ thể trong câu hỏi (khớp {}) — app không có khái niệm hôm nay thật, câu hỏi này không có đáp án cố định đúng: {})m";
constexpr std::string_view tap_text_picture =
    R"m(item tap_text có "audio" nhắc tới vật minh hoạ (từ khoá {}) nhưng type này không có ảnh — phải nêu thông tin trực tiếp bằng lời thay vì bảo bé nhìn vào thứ không hiển thị: {})m";
constexpr std::string_view tap_text_answer =
    R"m(item tap_text có "answer" ({}) không nằm trong "options" ({}), hoặc thiếu lựa chọn (cần ≥2))m";
constexpr std::string_view tap_text_duplicates =
    R"m(item tap_text có "options" ({}) chứa 2 lựa chọn TRÙNG NHAU nguyên văn — bé không phân biệt được để chọn)m";
constexpr std::string_view tap_text_empty_prompt = R"m(item tap_text có "prompt" rỗng)m";
constexpr std::string_view tap_text_divide_by_zero =
    R"m(item tap_text có "prompt" ({}) chia cho 0)m";
constexpr std::string_view tap_text_division =
    R"m(item tap_text có "prompt" ({}) và "answer" ({}) không khớp — {} : {} thực ra phải là {})m";
constexpr std::string_view tap_text_minute_without_hour =
    R"m(item tap_text có "phut" nhưng thiếu "gio" đi kèm)m";
constexpr std::string_view tap_text_hour =
    R"m(item tap_text có "gio" ({}) không hợp lệ (cần 1-12))m";
constexpr std::string_view tap_text_minute =
    R"m(item tap_text có "phut" ({}) không hợp lệ (phải là 0-59))m";

// Word tables, searched in this order.
constexpr std::array<std::string_view, 9> undrawable_shape_words = {
    "màu", "xoay", "nghiêng", "ghép", "mảnh ghép", "to hơn", "nhỏ hơn", "siêu nhỏ", "rất lớn"};
// Whole questions, not the bare words "hôm nay": an audio that states the day itself, such as "hôm
// nay là thứ hai, ngày mai là thứ mấy", holds none of them. Entries must be lower case, as they
// are compared with lowered audio.
constexpr std::array<std::string_view, 5> today_phrases = {
    "hôm nay là thứ mấy", "hôm nay là ngày mấy", "hôm nay là ngày bao nhiêu", "hôm nay thứ mấy",
    "hôm nay ngày mấy"};
constexpr std::array<std::string_view, 4> picture_words = {"tờ lịch", "quyển lịch", "bức tranh",
                                                           "nhìn vào"};
// The names lack the leading "hình", which in_figure has already consumed: in "trong hình vuông"
// the text left to compare starts with "vuông".
constexpr std::array<std::string_view, 12> in_figure_shape_words = {
    "vuông", "tròn",    "tam giác", "chữ nhật",   "thang", "bình hành",
    "thoi",  "tứ giác", "hộp",      "lập phương", "trụ",   "cầu"};
constexpr std::string_view in_figure = "trong hình";

bool all_shape_ids(const std::vector<std::string>& names)
{
    return std::ranges::all_of(names,
                               [](const std::string& n) { return shape_kind(n).has_value(); });
}

// The piece that continues the shown pieces (all but the last): the one shape
// they repeat, or the next of the two they alternate; none without a pattern.
std::optional<std::string_view> expected_last_piece(const std::vector<std::string>& pieces)
{
    // Needs at least one piece, as the size is unsigned and would wrap at zero; the caller has
    // already made sure of 3 or 4, so 2 or 3 are shown.
    const std::size_t shown = pieces.size() - 1;
    bool repeats = true;
    bool alternates = true;
    for (std::size_t i = 0; i < shown; ++i) {
        repeats = repeats && pieces[i] == pieces[0];
        // With two shown pieces this stays true, since each is compared with itself; only a third
        // shown piece can break the alternation, as in tron, vuong, vuong.
        alternates = alternates && pieces[i] == pieces[i % 2];
    }
    if (repeats) {
        return pieces[0];
    }
    if (alternates) {
        // The parity of the missing position picks the shape: after tron, vuong, tron the shown
        // count is 3, and 3 % 2 gives pieces[1], vuong.
        return pieces[shown % 2];
    }
    return std::nullopt;
}

// "trong hình" must name a shape right after it; otherwise it points at a
// picture the item does not have.
bool points_at_missing_picture(std::string_view lowered_audio)
{
    const auto at = lowered_audio.find(in_figure);
    if (at == std::string_view::npos) {
        return false;
    }
    // The spaces go first so that "trong hình   vuông" still counts as naming a shape. When the
    // audio ends at the phrase, the rest is empty, no word matches and the result is true.
    const auto rest = trim_leading_unicode_whitespace(lowered_audio.substr(at + in_figure.size()));
    return std::ranges::none_of(in_figure_shape_words,
                                [&](std::string_view word) { return rest.starts_with(word); });
}

bool has_duplicates(const std::vector<std::string>& texts)
{
    std::unordered_set<std::string_view> seen;
    return std::ranges::any_of(texts, [&](const std::string& t) { return !seen.insert(t).second; });
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip_spaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

std::size_t digit_run_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_ascii_digit(text[at])) {
        ++at;
    }
    return at;
}

// The digits [begin, end) as a number; none when they do not fit 64 bits.
std::optional<std::uint64_t> read_digits(std::string_view text, std::size_t begin, std::size_t end)
{
    std::uint64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    // An empty range fails here as invalid input, and a value above 18446744073709551615 as out of
    // range; the pointer test makes sure that the whole run was read.
    if (error != std::errc{} || ptr != text.data() + end) {
        return std::nullopt;
    }
    return value;
}

// Checks `gio` and `phut` (a clock drawn beside the question) and writes them
// back as integers; `phut` defaults to 0 when only `gio` is given.
item_result normalize_clock_members(nlohmann::json& item)
{
    // Both are truncated before the range checks, so 12.5 counts as hour 12, while 0.5 becomes 0
    // and is refused. An unreadable or null member counts as absent.
    const auto hour = integer_member(item, "gio");
    const auto minute = integer_member(item, "phut");
    if (!hour && !minute) {
        return {};
    }
    if (!hour) {
        return refuse(tap_text_minute_without_hour);
    }
    if (*hour < 1 || *hour > 12) {
        return refuse(tap_text_hour, *hour);
    }
    if (minute && (*minute < 0 || *minute > 59)) {
        return refuse(tap_text_minute, *minute);
    }
    // Written only after both range checks have passed; an unreadable phut beside a valid gio is
    // replaced with 0.
    item["gio"] = *hour;
    item["phut"] = minute.value_or(0);
    return {};
}

// Checks a written calculation shown instead of `audio`; a division in it must
// agree with the answer "thương q dư r".
item_result normalize_prompt(nlohmann::json& item, std::string_view answer)
{
    const auto* prompt_member = find_member(item, "prompt");
    if (prompt_member == nullptr || !prompt_member->is_string()) {
        return {};
    }
    const std::string prompt(trimmed(prompt_member->get_ref<const std::string&>()));
    if (prompt.empty()) {
        return refuse(tap_text_empty_prompt);
    }
    if (const auto pair = find_division_pair(prompt)) {
        // Must come before the quotient and remainder are taken, as integer division by zero is
        // undefined.
        if (pair->divisor == 0) {
            return refuse(tap_text_divide_by_zero, quoted_form(prompt));
        }
        const auto expected = fmt::format("thương {} dư {}", pair->dividend / pair->divisor,
                                          pair->dividend % pair->divisor);
        // Case is ignored but the rest must match to the letter: 25 : 4 gives 25 / 4 = 6 and 25 %
        // 4 = 1, so "Thương 6 dư 1" agrees.
        if (to_lower_unicode(answer) != to_lower_unicode(expected)) {
            return refuse(tap_text_division, quoted_form(prompt), quoted_form(answer),
                          pair->dividend, pair->divisor, quoted_form(expected));
        }
    }
    item["prompt"] = prompt;
    return {};
}

} // namespace

// Walks the text byte by byte: digits, spaces and colons are ASCII, and no byte of a multi-byte
// UTF-8 character can be mistaken for them.
std::optional<division_pair> find_division_pair(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (!is_ascii_digit(text[at])) {
            ++at;
            continue;
        }
        const std::size_t first_end = digit_run_end(text, at);
        const std::size_t colon = skip_spaces(text, first_end);
        if (colon < text.size() && text[colon] == ':') {
            const std::size_t second = skip_spaces(text, colon + 1);
            const std::size_t second_end = digit_run_end(text, second);
            const auto dividend = read_digits(text, at, first_end);
            const auto divisor = read_digits(text, second, second_end);
            if (second_end > second && dividend && divisor) {
                return division_pair{*dividend, *divisor};
            }
        }
        // Goes on after the first run, not the second, since the second number may begin a pair of
        // its own: in "99999999999999999999999 : 8 : 2" the first number does not fit, and 8 : 2
        // is found.
        at = first_end;
    }
    return std::nullopt;
}

item_result normalize_tap_shape(nlohmann::json& item, item_type type)
{
    const auto audio = text_member(item, "audio");
    if (const auto word = first_word_in(audio, undrawable_shape_words)) {
        return refuse(tap_shape_undrawable, quoted_form(*word), quoted_form(audio));
    }
    if (contains(audio, "hình thang") || contains(audio, "hinh thang")) {
        return refuse(tap_shape_trapezoid, quoted_form(audio));
    }
    const auto options = string_options(item);
    const auto answer = text_member(item, "answer");
    // Emptiness is tested first because all_shape_ids accepts an empty list, and options[0] below
    // needs an element.
    if (options.empty() || !all_shape_ids(options) || !shape_kind(answer)) {
        return refuse(tap_shape_not_shape_ids, text_list_form(options), quoted_form(answer));
    }
    if (!holds(options, answer)) {
        return refuse(answer_not_in_options, item_type_name(type), quoted_form(answer),
                      text_list_form(options));
    }
    if (std::ranges::all_of(options, [&](const std::string& o) { return o == options[0]; })) {
        return refuse(tap_shape_all_alike, text_list_form(options));
    }
    // Each name is a known shape by now, so false here can only mean that two kinds meet.
    if (!same_shape_kind(options)) {
        return refuse(mixed_kinds, item_type_name(type), "options", text_list_form(options));
    }
    return {};
}

item_result normalize_ghep_hinh(nlohmann::json& item, item_type type)
{
    // Turns a readable index such as "3" or 2.0 into a JSON integer; one that cannot be read stays
    // as it is, and integer_member then gives none further down.
    write_back_integer(item, "missing_index");
    const auto* pieces_member = find_member(item, "pieces");
    const auto pieces = pieces_member ? string_list(*pieces_member) : std::vector<std::string>{};
    if (pieces.size() < 3 || pieces.size() > 4 || !all_shape_ids(pieces)) {
        return refuse(ghep_hinh_pieces, text_list_form(pieces));
    }
    if (!same_shape_kind(pieces)) {
        return refuse(mixed_kinds, item_type_name(type), "pieces", text_list_form(pieces));
    }
    const auto count = static_cast<std::int64_t>(pieces.size());
    const auto index = integer_member(item, "missing_index");
    if (!index || *index < 0 || *index > count - 1) {
        return refuse(ghep_hinh_index_range, count, optional_integer_form(index));
    }
    if (*index != count - 1) {
        return refuse(ghep_hinh_index_not_last, *index);
    }
    const auto answer = text_member(item, "answer");
    const auto& last = pieces.back();
    // The index is known to be the last position by now, so pieces.back() is
    // pieces[missing_index].
    if (answer != last) {
        return refuse(ghep_hinh_answer_piece, quoted_form(answer), quoted_form(last));
    }
    // An empty optional differs from any text, so this one comparison refuses both a row without a
    // pattern and a pattern that leads to another shape.
    if (expected_last_piece(pieces) != std::string_view(last)) {
        const std::vector<std::string> shown(pieces.begin(), pieces.end() - 1);
        return refuse(ghep_hinh_no_pattern, text_list_form(shown), quoted_form(last));
    }
    const auto options = string_options(item);
    if (options.empty() || !all_shape_ids(options)) {
        return refuse(ghep_hinh_options, text_list_form(options));
    }
    if (!holds(options, answer)) {
        return refuse(answer_not_in_options, item_type_name(type), quoted_form(answer),
                      text_list_form(options));
    }
    return {};
}

item_result normalize_tap_text(nlohmann::json& item, item_type)
{
    // A lowered copy serves the searches and the messages; the item's own audio keeps its case. A
    // missing audio reads as empty and passes all three checks.
    const auto audio = to_lower_unicode(text_member(item, "audio"));
    if (const auto phrase = first_word_in(audio, today_phrases)) {
        return refuse(tap_text_today, quoted_form(*phrase), quoted_form(audio));
    }
    if (const auto word = first_word_in(audio, picture_words)) {
        return refuse(tap_text_picture, quoted_form(*word), quoted_form(audio));
    }
    if (points_at_missing_picture(audio)) {
        return refuse(tap_text_picture, quoted_form(in_figure), quoted_form(audio));
    }
    // A copy is needed: text_member gives a view into the item, and the string it points at is
    // replaced when the answer is written back.
    const std::string answer(trimmed(text_member(item, "answer")));
    const auto options = trimmed_string_options(item);
    // The empty answer is refused separately because it would be found in options that contain an
    // empty text.
    if (options.size() < 2 || answer.empty() || !holds(options, answer)) {
        return refuse(tap_text_answer, quoted_form(answer), text_list_form(options));
    }
    if (has_duplicates(options)) {
        return refuse(tap_text_duplicates, text_list_form(options));
    }
    item["answer"] = answer;
    item["options"] = string_list_value(options);
    if (auto checked = normalize_prompt(item, answer); !checked) {
        return checked;
    }
    return normalize_clock_members(item);
}

} // namespace quillamo::lessons
