/*
 * Builds a glob for a file extension in which each ASCII letter becomes a bracket holding both its
 * cases.
 */
#include "shell/gtk/gtk_file_pattern.hpp"

namespace quillamo::shell::gtk {

namespace {

bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char to_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string case_insensitive_pattern(std::string_view extension)
{
    // An empty extension leaves "*.", which matches only names that end in a dot.
    std::string pattern = "*.";
    for (char c : extension) {
        // ASCII only: the bytes of a multi-byte UTF-8 character reach the last branch and are
        // copied unchanged.
        if (is_ascii_letter(c)) {
            pattern += '[';
            pattern += to_lower(c);
            pattern += to_upper(c);
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // A glob character in an extension stands for itself.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

} // namespace quillamo::shell::gtk
