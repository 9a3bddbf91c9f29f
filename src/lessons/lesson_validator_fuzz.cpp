// libFuzzer target: normalize_lesson on any lesson document, which reaches
// every item family's checks. Properties: a refusal says why; an accepted
// lesson is accepted again unchanged; and where the validator recomputes an
// item's answer, the lesson with that "answer" changed to another value is
// refused, or accepted with the recomputed answer put back.

#include "fuzz_input.hpp"
#include "lessons/lesson_validator.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// Families whose answer is the item's own statement, with nothing to
// recompute it from: a count of a picture, a grouping the child makes, an
// angle picked by sight, a number read out in words.
bool answer_is_stated(const nlohmann::json& item)
{
    const auto type = item.value("type", nlohmann::json()).dump();
    return type == R"("tap_count")" || type == R"("drag_group")" || type == R"("tap_goc")" ||
           (type == R"("so_thap_phan")" && item.value("mode", nlohmann::json()) == "read_write");
}

// Another value of the same kind, never equal in value to `answer`.
nlohmann::json changed(const nlohmann::json& answer)
{
    if (answer.is_number_unsigned()) {
        const auto n = answer.get<std::uint64_t>();
        return n == 0 ? nlohmann::json(1) : nlohmann::json(n - 1);
    }
    if (answer.is_number_integer()) {
        const auto n = answer.get<std::int64_t>();
        return n < 0 ? nlohmann::json(n + 1) : nlohmann::json(n - 1);
    }
    if (answer.is_number_float()) {
        const double x = answer.get<double>();
        return x + 1 == x ? nlohmann::json(x / 2 + 0.5) : nlohmann::json(x + 1);
    }
    // Texts: one more digit changes a number, a fraction, a time or a word.
    return answer.get<std::string>() + "1";
}

void check_answers_recomputed(const nlohmann::json& lesson, const nlohmann::json& normalized)
{
    const auto& steps = lesson.at("cac_buoc");
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const auto& step = steps[s];
        if (!step.is_object() || !step.contains("items") || !step["items"].is_array()) {
            continue;
        }
        for (std::size_t i = 0; i < step["items"].size(); ++i) {
            const auto& item = step["items"][i];
            if (!item.is_object() || !item.contains("answer")) {
                continue;
            }
            const auto& answer = item["answer"];
            if ((!answer.is_number() && !answer.is_string()) || answer_is_stated(item)) {
                continue;
            }
            auto altered = lesson;
            altered["cac_buoc"][s]["items"][i]["answer"] = changed(answer);
            const auto accepted = quillamo::lessons::normalize_lesson(std::move(altered));
            const auto answer_of = [&](const nlohmann::json& l) {
                return l["cac_buoc"][s]["items"][i]["answer"];
            };
            quillamo::fuzz::check(!accepted || answer_of(*accepted) == answer_of(normalized));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    if (quillamo::fuzz::too_many_openings(text)) {
        return 0;
    }
    const auto lesson = nlohmann::json::parse(text, nullptr, false);
    if (lesson.is_discarded()) {
        return 0;
    }
    const auto normalized = quillamo::lessons::normalize_lesson(lesson);
    if (!normalized) {
        quillamo::fuzz::check(!normalized.error().empty());
        return 0;
    }
    const auto again = quillamo::lessons::normalize_lesson(*normalized);
    quillamo::fuzz::check(again && *again == *normalized);
    check_answers_recomputed(lesson, *normalized);
    return 0;
}
