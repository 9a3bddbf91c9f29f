// libFuzzer target: parse_answer_json on arbitrary answer texts. Properties:
// it accepts exactly what nlohmann accepts (a byte-order mark and a zero byte
// aside) nested at most ai::max_json_depth levels, with the same value, and a
// refusal quotes the text through quoted_text.

#include "ai/vertex_exchange.hpp"
#include "base/quoted_text.hpp"
#include "fuzz_input.hpp"
#include "generation/strict_json.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Levels of arrays and objects (a scalar has none), without recursion.
std::size_t nesting(const nlohmann::json& root)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, above] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, above + 1);
        for (const auto& child : *value) {
            pending.emplace_back(&child, above + 1);
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quillamo::fuzz::check;
    const auto text = quillamo::fuzz::text_of(data, size);
    const auto ours = quillamo::generation::parse_answer_json(text, "answer");
    const auto theirs = nlohmann::json::parse(text, nullptr, false);
    // nlohmann skips a byte-order mark and stops at a zero byte; the strict
    // reader refuses both.
    const bool outside_json =
        text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos;
    const bool expected =
        !theirs.is_discarded() && !outside_json && nesting(theirs) <= quillamo::ai::max_json_depth;
    check(ours.has_value() == expected);
    check(!ours || *ours == theirs);
    check(ours ||
          (ours.error().starts_with("answer: ") &&
           ours.error().ends_with(std::string("\n---\n").append(quillamo::quoted_text(text)))));
    return 0;
}
