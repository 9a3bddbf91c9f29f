#include "generation/lesson_prompt.hpp"

#include "generation/lesson_types.hpp"
#include "generation/prompt_texts.hpp"
#include "lessons/items/message_forms.hpp"

#include <array>

namespace quillamo::generation {

namespace {

using lessons::QuotedEscapes;

struct Slot {
    std::string_view token;
    std::string_view value;
};

// Replaces each slot token of `text` by its value in one pass: a value is
// never searched again, so a title holding a token stays as written.
std::string fill_slots(std::string_view text, std::span<const Slot> slots)
{
    std::string out;
    out.reserve(text.size() + 4096);
    std::size_t from = 0;
    while (true) {
        const auto at = text.find('@', from);
        if (at == std::string_view::npos) {
            break;
        }
        const std::string_view rest = text.substr(at);
        const Slot* found = nullptr;
        for (const auto& slot : slots) {
            if (rest.starts_with(slot.token)) {
                found = &slot;
                break;
            }
        }
        out.append(text.substr(from, at - from));
        if (found == nullptr) {
            out += '@';
            from = at + 1;
            continue;
        }
        out.append(found->value);
        from = at + found->token.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string_view template_of(int grade)
{
    switch (grade) {
    case 2:
        return lesson_prompt_grade2();
    case 3:
        return lesson_prompt_grade3();
    case 4:
        return lesson_prompt_grade4();
    case 5:
        return lesson_prompt_grade5();
    default:
        return lesson_prompt_grade1();
    }
}

} // namespace

int lesson_grade(std::string_view lesson_id)
{
    for (const int grade : {5, 4, 3, 2}) {
        const char prefix[] = {'g', static_cast<char>('0' + grade), '-'};
        if (lesson_id.starts_with(std::string_view(prefix, 3))) {
            return grade;
        }
    }
    return 1;
}

std::string build_lesson_prompt(std::string_view lesson_id, std::string_view ten_bai,
                                std::span<const std::string> muc_tieu,
                                std::optional<std::string_view> bai_tien_quyet)
{
    const int grade = lesson_grade(lesson_id);
    const std::string allowed_types =
        grade >= 4 ? allowed_type_list(grade, lesson_numbers(lesson_id)) : std::string();
    const std::string objectives = lessons::text_list_form(muc_tieu, QuotedEscapes::non_printable);
    const std::string prerequisite =
        lessons::optional_text_form(bai_tien_quyet, QuotedEscapes::non_printable);
    const std::array slots = {
        Slot{"@COMMON_LESSON_RULES@", common_lesson_rules()},
        Slot{"@ALLOWED_TYPES@", allowed_types},
        Slot{"@BAR_MODEL_LABEL_PAIRS@", bar_model_label_pairs()},
        Slot{"@LESSON_ID@", lesson_id},
        Slot{"@TEN_BAI@", ten_bai},
        Slot{"@MUC_TIEU@", objectives},
        Slot{"@BAI_TIEN_QUYET@", prerequisite},
    };
    return fill_slots(template_of(grade), slots);
}

} // namespace quillamo::generation
