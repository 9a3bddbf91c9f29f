/*
 * The lesson id alone decides the grade, and the grade decides the template and whether an
 * allowed-type list is made. Objectives and prerequisite are put into quoted form first, while id
 * and title go in as they stand. One call of fill_slots then puts all values into the template.
 */
#include "generation/lesson_prompt.hpp"

#include "generation/lesson_types.hpp"
#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"
#include "lessons/items/message_forms.hpp"

#include <array>

namespace quillamo::generation {

namespace {

using lessons::quoted_escapes;

// Grade 1 doubles as the default, so a number outside 2 to 5 still gets a template.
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
        // Three bytes without a closing zero, hence the explicit length below: grade 4 gives
        // "g4-", which "g4-7.3" starts with but "G4-7.3" does not.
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
    // Grades 1 to 3 pass an empty list, whatever numbers the id holds.
    const std::string allowed_types =
        grade >= 4 ? allowed_type_list(grade, lesson_numbers(lesson_id)) : std::string();
    const std::string objectives = lessons::text_list_form(muc_tieu, quoted_escapes::non_printable);
    const std::string prerequisite =
        lessons::optional_text_form(bai_tien_quyet, quoted_escapes::non_printable);
    const std::array slots = {
        prompt_slot{"@COMMON_LESSON_RULES@", common_lesson_rules()},
        prompt_slot{"@ALLOWED_TYPES@", allowed_types},
        prompt_slot{"@BAR_MODEL_LABEL_PAIRS@", bar_model_label_pairs()},
        prompt_slot{"@LESSON_ID@", lesson_id},
        prompt_slot{"@TEN_BAI@", ten_bai},
        prompt_slot{"@MUC_TIEU@", objectives},
        prompt_slot{"@BAI_TIEN_QUYET@", prerequisite},
    };
    return fill_slots(template_of(grade), slots);
}

} // namespace quillamo::generation
