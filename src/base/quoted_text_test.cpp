/*
 * Checks quoted_text with a table of input, limit and expected output, and without_secrets with
 * single calls. The rows cover escapes, ill-formed bytes and the cut at, below and above the
 * limit.
 */
#include <gtest/gtest.h>

#include "base/quoted_text.hpp"

namespace quillamo {
namespace {

using namespace std::string_literals;

TEST(QuotedText, ShowsControlsAndCutsLongTexts)
{
    // Strings instead of char pointers, so that the NUL bytes of the ""s literals are kept.
    struct row {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const std::string a600(600, 'a');
    const std::string viet = "Tiếng Việt 😀";
    // In "\xff\xc3 utf8" the 0xc3 lacks its second byte, so two separate replacements are
    // expected. The limit counts characters, not bytes: "éééé" cut at 2 leaves 2.
    for (const auto& r : std::initializer_list<row>{
             {"", 500, ""},
             {"plain text", 500, "plain text"},
             {viet, 500, viet},
             {"a\0b"s, 500, "a\\u0000b"},
             {"line\nnext\r\t\b\f", 500, "line\\nnext\\r\\t\\b\\f"},
             {"\x1b[31m\x7f", 500, "\\u001b[31m\\u007f"},
             {"c1 \xc2\x85 end", 500, "c1 \\u0085 end"},
             {"bad \xff\xc3 utf8", 500, "bad \xef\xbf\xbd\xef\xbf\xbd utf8"},
             {a600, 500, std::string(500, 'a') + "… (còn 100 ký tự)"},
             {std::string(500, 'a'), 500, std::string(500, 'a')},
             {std::string(3 + 1048576, 'x'), 3, "xxx… (còn 1.048.576 ký tự)"},
             {"éééé", 2, "éé… (còn 2 ký tự)"},
             {"\0\0\0\0"s, 2, "\\u0000\\u0000… (còn 2 ký tự)"},
             {std::string(1234, 'z'), 0, "… (còn 1.234 ký tự)"},
         }) {
        // Reports the input's size instead of the input, which is over a megabyte in one row.
        EXPECT_EQ(quoted_text(r.in, r.max), r.out) << r.in.size() << " bytes, max " << r.max;
    }
}

// Adjacent occurrences each get a mark of their own, and an empty secret changes nothing.
TEST(QuotedText, SecretsAreRemovedWherever)
{
    EXPECT_EQ(without_secrets("a TOKEN b TOKENTOKEN", {"TOKEN"}), "a *** b ******");
    EXPECT_EQ(without_secrets("x=eyJ.aa.bb; Bearer ya29", {"eyJ.aa.bb", "ya29"}),
              "x=***; Bearer ***");
    EXPECT_EQ(without_secrets("unchanged", {"", "zzz"}), "unchanged");
    // A secret that is itself the mark's prefix does not loop.
    EXPECT_EQ(without_secrets("** *", {"*"}), "****** ***");
}

} // namespace
} // namespace quillamo
