#pragma once

#include <string_view>

namespace quillamo::content {

// The content type of a logical path by its suffix (case-sensitive):
// ".json" application/json, ".jpg"/".jpeg" image/jpeg, ".png" image/png,
// ".opus" audio/ogg, anything else application/octet-stream.
std::string_view mime_for_name(std::string_view path);

} // namespace quillamo::content
