#pragma once

#include <string>
#include <string_view>

#include "lessons/items/message_forms.hpp"

namespace quillamo::generation {

// A name or value inside a generation message: between double quotes, with
// `"` and `\` escaped, \n \r \t \0, and every other character that would not
// show (controls, format and separator characters, combining marks) as \u{hex}.
// An empty text reads "".
inline std::string quoted_form(std::string_view text)
{
    return lessons::quoted_form(text, lessons::quoted_escapes::non_printable);
}

} // namespace quillamo::generation
