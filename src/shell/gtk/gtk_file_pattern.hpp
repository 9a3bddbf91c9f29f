#pragma once

#include <string>
#include <string_view>

namespace quillamo::shell::gtk {

// GTK 3 file-filter patterns are case-sensitive, while cameras and phones
// write "IMG_0001.JPG": the pattern matches the extension in any case
// ("jpg" -> "*.[jJ][pP][gG]").
std::string case_insensitive_pattern(std::string_view extension);

} // namespace quillamo::shell::gtk
