// libFuzzer target: the answer walk over any answer text the service could
// send, read as the client reads it. Properties: a text found is the one at
// candidates[0].content.parts[0].text, a picture found is the "data" text of
// one of the parts, and every failure says what was missing.

#include "ai/answer_walk.hpp"
#include "ai/vertex_exchange.hpp"
#include "fuzz_input.hpp"

#include <cstddef>
#include <cstdint>

using quillamo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto answer = quillamo::ai::parse_json_text(quillamo::fuzz::text_of(data, size));
    if (!answer) {
        return 0;
    }
    const auto text = quillamo::ai::first_part_text(*answer);
    check(!text ||
          answer->at("candidates").at(0).at("content").at("parts").at(0).at("text") == *text);
    check(text || text.error().starts_with("Không tìm thấy text trong phản hồi: "));
    const auto picture = quillamo::ai::first_inline_picture(*answer);
    if (picture) {
        bool found = false;
        for (const auto& part : **quillamo::ai::answer_parts(*answer)) {
            found = found || (part.is_object() && part.contains("inlineData") &&
                              part["inlineData"].is_object() &&
                              part["inlineData"].value("data", nlohmann::json()) == *picture);
        }
        check(found);
    } else {
        check(picture.error().starts_with("Không tìm thấy"));
    }
    return 0;
}
