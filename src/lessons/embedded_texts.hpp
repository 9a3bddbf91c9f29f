#pragma once

// Texts embedded at build time (see quillamo_embed_texts in cmake/).

#include <string_view>

namespace quillamo::lessons {

// lesson_response_schema.json, as stored.
std::string_view lesson_response_schema_text();

} // namespace quillamo::lessons
