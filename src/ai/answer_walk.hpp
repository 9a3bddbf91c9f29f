#pragma once

// Taking the generated content out of a generateContent answer. Each step
// takes a member of an object or the first element of a non-empty array;
// anything else yields nothing, and so does every later step.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace quillamo::ai {

// candidates[0].content.parts[0].text when it is a text, else
// "Không tìm thấy text trong phản hồi: {answer}".
std::expected<std::string, std::string> first_part_text(const nlohmann::json& answer);

// candidates[0].content.parts when it is an array, else
// "Không tìm thấy parts trong phản hồi: {answer}".
std::expected<const nlohmann::json*, std::string> answer_parts(const nlohmann::json& answer);

// The "data" text of the first part whose "inlineData" has a text "data"
// (other parts skipped), else the parts message above or
// "Không tìm thấy ảnh (inlineData) trong phản hồi: {answer}". Answers are
// quoted by quoted_text.
std::expected<std::string, std::string> first_inline_picture(const nlohmann::json& answer);

} // namespace quillamo::ai
