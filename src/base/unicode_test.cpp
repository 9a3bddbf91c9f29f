/*
 * Checks both trim functions against one table, and the white-space test with single characters.
 * The rows mix ASCII, multi-byte spaces and ill-formed bytes, since trimming has to cut at
 * character boundaries.
 */
#include "base/unicode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillamo {
namespace {

TEST(TrimUnicodeWhitespace, Table)
{
    // In each row the second text has both ends trimmed and the third only the start, so the two
    // differ just where white space follows the text.
    const struct {
        std::string input;
        std::string trimmed;
        std::string leading_trimmed;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"abc", "abc", "abc"},
        {"  a b  ", "a b", "a b  "},
        {"\t\n\r\v\f x \n", "x", "x \n"},
        {"\u00a0\u3000giờ\u2003\u2028", "giờ", "giờ\u2003\u2028"}, // NBSP, ideographic, em space
        {"\u0085x\u0085", "x", "x\u0085"},                         // NEL is white space
        {"\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b"},       // zero width space is not
        {"\xff x \xff", "\xff x \xff", "\xff x \xff"},             // ill-formed: not space
        {" \xe1\xbb x", "\xe1\xbb x", "\xe1\xbb x"},               // truncated sequence kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_unicode_whitespace(c.input), c.trimmed) << c.input;
        EXPECT_EQ(trim_leading_unicode_whitespace(c.input), c.leading_trimmed) << c.input;
    }
}

TEST(IsUnicodeWhitespace, Table)
{
    EXPECT_TRUE(is_unicode_whitespace(U' '));
    EXPECT_TRUE(is_unicode_whitespace(U'\u00a0'));
    EXPECT_TRUE(is_unicode_whitespace(U'\u3000'));
    EXPECT_FALSE(is_unicode_whitespace(U'a'));
    // U+200B is a format character without the White_Space property, despite its name.
    EXPECT_FALSE(is_unicode_whitespace(U'\u200b'));
    EXPECT_FALSE(is_unicode_whitespace(U'\0'));
}

} // namespace
} // namespace quillamo
