#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace quillamo::lessons {

// The gate between the generative model and the lesson files: Ok holds the
// lesson with every question step's items in canonical form (normalize_item);
// Err holds the first problem, a Vietnamese message for the model. Only
// `cac_buoc` and, per step, `loai`, `noi_dung` and `items` are examined.
std::expected<nlohmann::json, std::string> normalize_lesson(nlohmann::json lesson);

} // namespace quillamo::lessons
